/*
 * A QPlainTextEdit that sets its own fixed height from the number of wrapped lines, capped at
 * maxLines, and keeps its text matched with a TextEditingController. Edits in the editor push the
 * text and the selection into the controller. Changes in the controller replace the editor's text
 * and put the cursor at the end. m_syncing stops either direction from echoing back into the
 * other. fitHeight() runs after construction, on each resize, since wrapping depends on the width,
 * and on each text change.
 */
#include "widgets/GrowingTextField.h"

#include "widgets/EmojiPresentation.h"
#include "widgets/TextEditingController.h"
#include "widgets/WidgetStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

GrowingTextField::GrowingTextField(TextEditingController *controller, const QString &hintText, int maxLines,
                                   QWidget *parent)
    : QPlainTextEdit(parent)
    , m_controller(controller)
    , m_maxLines(qMax(1, maxLines))
{
    setFrameShape(QFrame::NoFrame);
    setFont(WidgetStyle::fieldFont());
    setPlaceholderText(hintText);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area must not size itself from its contents: fitHeight() alone sets the height.
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(2);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    EmojiPresentation::showInColour(this);
    if (m_controller) {
        setPlainText(m_controller->text());
        connect(m_controller, &TextEditingController::changed, this, &GrowingTextField::controllerChanged);
    }
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextField::editorChanged);
    fitHeight();
}

int GrowingTextField::visibleLines() const
{
    return qBound(1, wrappedLines(), m_maxLines);
}

int GrowingTextField::wrappedLines() const
{
    int lines = 0;
    // Each paragraph block counts its wrapped lines, and at least one when it is empty or not yet
    // laid out; for example, three blocks with the second wrapped in two give 4.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    return lines;
}

QSize GrowingTextField::sizeHint() const
{
    const int lineHeight = fontMetrics().lineSpacing();
    // With a document margin of 2 (4 in all), no frame and zero contents margins, this adds 6;
    // with a line spacing of 20 and 3 visible lines, the height is 66.
    const int margins = int(std::ceil(2 * document()->documentMargin())) + 2 * frameWidth() + contentsMargins().top()
        + contentsMargins().bottom() + 2;
    return {200, lineHeight * visibleLines() + margins};
}

QSize GrowingTextField::minimumSizeHint() const
{
    return {60, sizeHint().height()};
}

void GrowingTextField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

void GrowingTextField::editorChanged()
{
    fitHeight();
    if (m_syncing || !m_controller)
        return;
    m_syncing = true;
    const QTextCursor cursor = textCursor();
    // The anchor and the position carry the selection along with the text, not only the caret.
    m_controller->setValue({toPlainText(), cursor.anchor(), cursor.position()});
    m_syncing = false;
}

void GrowingTextField::controllerChanged()
{
    // Equal text means the change came from this editor's own push, so returning keeps the user's
    // cursor where it is.
    if (m_syncing || !m_controller || m_controller->text() == toPlainText())
        return;
    m_syncing = true;
    setPlainText(m_controller->text());
    moveCursor(QTextCursor::End);
    m_syncing = false;
    fitHeight();
}

void GrowingTextField::fitHeight()
{
    // Beyond the most lines the text scrolls, with a bar to show it.
    setVerticalScrollBarPolicy(wrappedLines() > m_maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int height = sizeHint().height();
    // The height is set only when it differs, so a resize caused by setFixedHeight does not keep
    // calling updateGeometry.
    if (this->height() != height || minimumHeight() != height) {
        setFixedHeight(height);
        updateGeometry();
    }
}
