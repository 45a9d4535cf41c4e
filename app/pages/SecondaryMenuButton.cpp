#include "pages/SecondaryMenuButton.h"

#include "pages/SetIndex.h"
#include "widgets/WidgetStyle.h"

#include <QPainter>
#include <QPainterPath>

SecondaryMenuButton::SecondaryMenuButton(const QString &text, const QColor &textColor, bool selected,
                                         QWidget *parent)
    : QAbstractButton(parent)
    , m_textColor(textColor)
    , m_selected(selected)
{
    SetIndex::livePage().initListenerUpdateChat(this);
    setText(text);
    setAccessibleName(text);
    setFont(WidgetStyle::inter(17, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SecondaryMenuButton::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(text()) + 40, 50);
}

void SecondaryMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QPainterPath background;
        background.addRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 10, 10);
        painter.fillPath(background, QColor::fromRgba(0xFFFCFDFF));
    }
    painter.setFont(font());
    painter.setPen(m_textColor);
    painter.drawText(rect().adjusted(20, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, width() - 30));
}
