#include "widgets/MaxLinesLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

MaxLinesLabel::MaxLinesLabel(const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(qMax(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MaxLinesLabel::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

void MaxLinesLabel::setMaxLines(int lines)
{
    m_maxLines = qMax(1, lines);
    updateGeometry();
    update();
}

void MaxLinesLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QStringList MaxLinesLabel::linesForWidth(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() + 1 == m_maxLines) {
            // The last allowed line takes the rest of the text, elided.
            const QString rest = m_text.mid(line.textStart());
            lines.append(QFontMetrics(font()).elidedText(rest.trimmed(), Qt::ElideRight, width));
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int MaxLinesLabel::naturalWidth() const
{
    return QFontMetrics(font()).horizontalAdvance(m_text) + 1;
}

int MaxLinesLabel::heightForWidth(int width) const
{
    const int count = qMax<qsizetype>(1, linesForWidth(width).size());
    return count * QFontMetrics(font()).lineSpacing();
}

QSize MaxLinesLabel::sizeHint() const
{
    const int width = qMin(naturalWidth(), 480);
    return {width, heightForWidth(width)};
}

QSize MaxLinesLabel::minimumSizeHint() const
{
    return {QFontMetrics(font()).averageCharWidth() * 4, QFontMetrics(font()).lineSpacing()};
}

void MaxLinesLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int y = 0;
    for (const QString &line : linesForWidth(width())) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), int(m_alignment | Qt::AlignVCenter), line);
        y += metrics.lineSpacing();
    }
}

void MaxLinesLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
