/*
 * Wraps a selectable MaxLinesLabel in a scroll area that is as high as the text at a given width,
 * capped at m_maxLines lines. Short text takes only its own height and longer text scrolls within
 * the cap. The size hints ask the label for its height and add the frame. Text, font and label
 * layout changes call updateGeometry() so the parent layout asks again.
 */
#include "widgets/ScrollingText.h"

#include "widgets/MaxLinesLabel.h"
#include "widgets/PageStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

ScrollingText::ScrollingText(int maxLines, QWidget *parent)
    : QScrollArea(parent)
    , m_label(new MaxLinesLabel(QString(), MaxLinesLabel::allLines))
    , m_maxLines(std::max(1, maxLines))
{
    setFrameShape(QFrame::NoFrame);
    // The label takes the viewport's width, so lines wrap to the box and never scroll sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_label->setSelectable(true);
    setWidget(m_label);
    // The text stands on whatever is behind the box (setWidget() fills the
    // widget's background).
    viewport()->setAutoFillBackground(false);
    m_label->setAutoFillBackground(false);
    PageStyle::applyScrollBars(this);
}

QString ScrollingText::text() const
{
    return m_label->text();
}

void ScrollingText::setText(const QString &text)
{
    if (text == m_label->text())
        return;
    m_label->setText(text);
    // New text starts at its top.
    verticalScrollBar()->setValue(0);
    updateGeometry();
}

void ScrollingText::setTextColour(const QColor &colour)
{
    m_label->setColour(colour);
}

int ScrollingText::heightOfLines(int lines) const
{
    // With a line spacing of 18 and no frame, 3 lines give 54.
    return lines * QFontMetrics(m_label->font()).lineSpacing() + 2 * frameWidth();
}

int ScrollingText::heightForWidth(int width) const
{
    const int frame = 2 * frameWidth();
    // The label's wrapped height inside the frame, capped: with a line spacing of 18 and 4 lines
    // at most, a text needing 200 pixels gets 72 and scrolls.
    return std::min(m_label->heightForWidth(std::max(1, width - frame)) + frame, heightOfLines(m_maxLines));
}

QSize ScrollingText::sizeHint() const
{
    const QSize label = m_label->sizeHint();
    // The height comes from heightForWidth at the preferred width, so the hint keeps to the cap.
    return {label.width() + 2 * frameWidth(), heightForWidth(label.width() + 2 * frameWidth())};
}

QSize ScrollingText::minimumSizeHint() const
{
    return m_label->minimumSizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
}

bool ScrollingText::viewportEvent(QEvent *event)
{
    // The text's height changed (its lines are broken a piece at a time):
    // so may the box's, up to its most lines.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

void ScrollingText::changeEvent(QEvent *event)
{
    // (The text takes the box's font.)
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QScrollArea::changeEvent(event);
}
