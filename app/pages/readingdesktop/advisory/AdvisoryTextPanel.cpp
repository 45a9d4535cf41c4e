/*
 * Builds the feedback and "Tell me more" panels as a stack of four pages (empty, waiting dots,
 * text with its button, error message) and switches between them from the flow's state. The
 * constructor connects the flow's changed signal to refresh. Refresh picks the page, refills the
 * text only when it differs, and then calls the flow's build callback for this panel's kind.
 * fitText sizes the text view after each text refresh and after each resize. The flow is held
 * through a QPointer, so each use first checks that it still exists.
 */
#include "pages/readingdesktop/advisory/AdvisoryTextPanel.h"

#include "widgets/ElevatedButton.h"
#include "widgets/PlainLabel.h"
#include "widgets/PageStyle.h"
#include "widgets/WaitingDotsAnimation.h"
#include "widgets/WidgetStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

#include <memory>

namespace {

// fitText subtracts these same margins, the button gap and the button height when it works out the
// text's room, so a change here also changes that sum.
constexpr int horizontalMargin = 64;
constexpr int verticalMargin = 28;
constexpr int buttonSpacing = 24;
constexpr int buttonHeight = 45;

// A round "!" in a soft red.
class ErrorMark : public QWidget
{
public:
    explicit ErrorMark(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(56, 56);
        // Taps on the mark pass through to the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor red = QColor::fromRgba(0xFFC62828);
        QColor pale = red;
        pale.setAlpha(30);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pale);
        painter.drawEllipse(rect());
        painter.setBrush(red);
        const QPointF centre = QRectF(rect()).center();
        // A bar 6 wide runs from 15 above the centre to 5 below it, then a dot of diameter 7 runs
        // from 8 to 15 below, leaving a 3-pixel gap.
        painter.drawRoundedRect(QRectF(centre.x() - 3, centre.y() - 15, 6, 20), 3, 3);
        painter.drawEllipse(QRectF(centre.x() - 3.5, centre.y() + 8, 7, 7));
    }
};

} // namespace

AdvisoryTextPanel::AdvisoryTextPanel(AdvisoryFlow &flow, AdvisoryFlow::Dialog kind, QWidget *parent)
    : QWidget(parent)
    , m_flow(&flow)
    , m_kind(kind)
{
    setObjectName(kind == AdvisoryFlow::Dialog::Feedback ? QStringLiteral("advisoryFeedbackPanel")
                                                         : QStringLiteral("advisoryTellMeMorePanel"));
    // The pages are added in the order empty, waiting, text, error; refresh selects them by
    // widget, not by index.
    m_pages = new QStackedLayout(this);

    m_empty = new QWidget(this);
    m_pages->addWidget(m_empty);

    m_waitingPage = new QWidget(this);
    auto *waiting = new QVBoxLayout(m_waitingPage);
    m_dots = waitingDotsAnimation();
    // Reparented so the waiting page owns the dots and deletes them with itself.
    m_dots->setParent(m_waitingPage);
    waiting->addWidget(m_dots, 0, Qt::AlignCenter);
    m_pages->addWidget(m_waitingPage);

    m_textPage = new QWidget(this);
    auto *textColumn = new QVBoxLayout(m_textPage);
    textColumn->setContentsMargins(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin);
    textColumn->setSpacing(0);
    // The text starts at the top of the panel; what it leaves free is below.
    m_text = new QTextEdit(m_textPage);
    m_text->setObjectName(QStringLiteral("advisoryText"));
    // Read out by what it answers: the question pressed, or "Tell me more".
    const QString question = kind == AdvisoryFlow::Dialog::TellMeMore ? QStringLiteral("Tell me more")
        : flow.page() == AdvisoryPage::HeartRate                     ? QStringLiteral("What does my heart rate mean?")
                                                                     : QStringLiteral("What does my spo2 mean?");
    setAccessibleName(question);
    m_text->setAccessibleName(question);
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setFont(WidgetStyle::inter(16));
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->document()->setDocumentMargin(0);
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::Base, Qt::white);
    textPalette.setColor(QPalette::Text, QColor::fromRgba(0xFF2B2F45));
    textPalette.setColor(QPalette::Highlight, QColor::fromRgba(0xFFD6D7F7));
    textPalette.setColor(QPalette::HighlightedText, QColor::fromRgba(0xFF1F2340));
    m_text->setPalette(textPalette);
    PageStyle::applyScrollBars(m_text);
    // Fixed vertically so the height fitText sets is the one used; the stretch added after the
    // button takes the space left over.
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    textColumn->addWidget(m_text);
    textColumn->addSpacing(buttonSpacing);
    m_tellMeMore = new ElevatedButton(QStringLiteral("Tell me more"), [this] {
        // The flow may already be gone when the button is pressed.
        if (m_flow)
            m_flow->onTellMeMore();
    });
    m_tellMeMore->setObjectName(QStringLiteral("tellMeMore"));
    m_tellMeMore->setParent(m_textPage);
    m_tellMeMore->setBackground(WidgetStyle::primary());
    m_tellMeMore->setRadius(22.5);
    m_tellMeMore->setPadding({0, 0, 0, 0});
    m_tellMeMore->setFixedSize(180, buttonHeight);
    // Skipped when the button's child is not a QLabel; the label then keeps its own font.
    if (auto *label = qobject_cast<QLabel *>(m_tellMeMore->child()))
        label->setFont(WidgetStyle::inter(16, QFont::Medium));
    textColumn->addWidget(m_tellMeMore, 0, Qt::AlignLeft);
    textColumn->addStretch(1);
    m_pages->addWidget(m_textPage);

    m_errorPage = new QWidget(this);
    auto *errorColumn = new QVBoxLayout(m_errorPage);
    errorColumn->setContentsMargins(64, 40, 64, 40);
    errorColumn->setSpacing(20);
    errorColumn->addStretch(1);
    errorColumn->addWidget(new ErrorMark(m_errorPage), 0, Qt::AlignHCenter);
    m_error = new PlainLabel(m_errorPage);
    m_error->setObjectName(QStringLiteral("advisoryError"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignHCenter);
    m_error->setFont(WidgetStyle::inter(17));
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF3A3F5C));
    m_error->setPalette(errorPalette);
    errorColumn->addWidget(m_error);
    errorColumn->addStretch(1);
    m_pages->addWidget(m_errorPage);

    // Every change of the flow redraws the panel. The call below draws the initial state, and that
    // first refresh already counts as a build that can start the request.
    connect(&flow, &AdvisoryFlow::changed, this, &AdvisoryTextPanel::refresh);
    refresh();
}

void AdvisoryTextPanel::refresh()
{
    if (!m_flow)
        return;
    AdvisoryFlow &flow = *m_flow;
    // An error wins over any text, so a failed request shows only the message even while an older
    // text is still held.
    if (!flow.errorText().isEmpty()) {
        m_content = Content::Error;
        m_error->setText(flow.errorText());
        m_pages->setCurrentWidget(m_errorPage);
    } else if (flow.feedbackText().isEmpty()) {
        // The feedback panel waits whenever it has no text. The "Tell me more" panel shows the
        // dots only while the flow reports loading, and is blank otherwise.
        const bool waiting = m_kind == AdvisoryFlow::Dialog::Feedback || flow.feedbackLoading();
        m_content = waiting ? Content::Waiting : Content::Nothing;
        m_pages->setCurrentWidget(waiting ? m_waitingPage : m_empty);
    } else {
        m_content = Content::Text;
        // Resetting only when the text differs keeps the reader's scroll position and selection
        // across redraws. setPlainText drops block formats, so the line height is merged into
        // every block afterwards and the cursor goes back to the top.
        if (m_text->toPlainText() != flow.feedbackText()) {
            m_text->setPlainText(flow.feedbackText());
            QTextCursor cursor(m_text->document());
            cursor.select(QTextCursor::Document);
            QTextBlockFormat format;
            format.setLineHeight(lineHeightPercent, QTextBlockFormat::ProportionalHeight);
            cursor.mergeBlockFormat(format);
            m_text->moveCursor(QTextCursor::Start);
        }
        // The button is only shown in the feedback panel. Its visibility must be set before
        // fitText, which counts the button's height only when it is visible.
        m_tellMeMore->setVisible(m_kind == AdvisoryFlow::Dialog::Feedback && flow.tellMeMoreVisible());
        m_pages->setCurrentWidget(m_textPage);
        fitText();
    }
    // This redraw is a build of the dialog.
    if (m_kind == AdvisoryFlow::Dialog::Feedback)
        flow.alertDialogCallback();
    else
        flow.alertDialogCallbackAI();
}

void AdvisoryTextPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitText();
}

void AdvisoryTextPanel::fitText()
{
    // As high as the text, up to 19 lines and the room the panel has; longer
    // texts scroll.
    const int width = qMax(100, m_textPage->width() - 2 * horizontalMargin);
    // A clone is laid out at the page's width so the shown document's own layout is left alone.
    std::unique_ptr<QTextDocument> document(m_text->document()->clone());
    document->setTextWidth(width);
    const qreal line = QFontMetricsF(m_text->font()).lineSpacing() * lineHeightPercent / 100.0;
    const int room = m_textPage->height() - 2 * verticalMargin
        - (m_tellMeMore->isVisibleTo(m_textPage) ? buttonSpacing + buttonHeight : 0);
    const int limit = qMin(qCeil(line * maxTextLines), qMax(qCeil(line), room));
    const int height = qMin(qCeil(document->size().height()), limit);
    m_text->setFixedHeight(qMax(height, qCeil(line)) + 2 * m_text->frameWidth());
}
