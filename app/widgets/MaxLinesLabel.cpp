#include "widgets/MaxLinesLabel.h"

#include "widgets/PlainLabel.h"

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
    updateSelectable();
    update();
}

void MaxLinesLabel::setMaxLines(int lines)
{
    m_maxLines = qMax(1, lines);
    updateGeometry();
    updateSelectable();
    update();
}

void MaxLinesLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    updateSelectable();
    update();
}

void MaxLinesLabel::setSelectable(bool selectable)
{
    if (selectable == isSelectable())
        return;
    if (selectable) {
        m_selectable = new PlainLabel(this);
        m_selectable->setObjectName(QStringLiteral("selectableLines"));
        m_selectable->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_selectable->setGeometry(rect());
        m_selectable->show();
        updateSelectable();
    } else {
        delete m_selectable;
        m_selectable = nullptr;
    }
    update();
}

void MaxLinesLabel::updateSelectable()
{
    if (!m_selectable)
        return;
    m_selectable->setAlignment(m_alignment | Qt::AlignTop);
    m_selectable->setText(linesForWidth(width()).join(QLatin1Char('\n')));
}

void MaxLinesLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_selectable) {
        m_selectable->setGeometry(rect());
        updateSelectable();
    }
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
    if (m_selectable)
        return; // the selectable text shows the lines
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
        updateSelectable();
        update();
    }
    QWidget::changeEvent(event);
}
