/*
 * Draws one caption button whose glyph and names follow its Kind; the owner may change the Kind
 * later, as between Maximize and Restore. The object name changes at once. The accessible name and
 * tooltip are set only after the first show, and every later setKind sets them directly. Colours
 * follow press, then hover, then whether the window is active.
 */
#include "TitleBarButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
QString accessibleNameOf(TitleBarButton::Kind kind)
{
    switch (kind) {
    case TitleBarButton::Kind::Minimize:
        return QStringLiteral("Minimize");
    case TitleBarButton::Kind::Maximize:
        return QStringLiteral("Maximize");
    case TitleBarButton::Kind::Restore:
        return QStringLiteral("Restore");
    case TitleBarButton::Kind::Close:
        return QStringLiteral("Close");
    }
    // Reached only for a value outside the four kinds, and gives an empty name.
    return {};
}
} // namespace

TitleBarButton::TitleBarButton(Kind kind, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    setKind(kind);
}

void TitleBarButton::setKind(Kind kind)
{
    m_kind = kind;
    // Kind::Restore, for example, gives the object name "restoreButton".
    setObjectName(accessibleNameOf(kind).toLower() + QStringLiteral("Button"));
    // Before the first show, describe is left to the queued call from showEvent.
    if (m_shown)
        describe();
    update();
}

void TitleBarButton::describe()
{
    setAccessibleName(accessibleNameOf(m_kind));
    setToolTip(accessibleNameOf(m_kind));
}

void TitleBarButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Named once the window is on screen: naming wakes the accessibility
    // bridge, which need not hold up the window's first appearance.
    QTimer::singleShot(0, this, &TitleBarButton::describe);
}

void TitleBarButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TitleBarButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TitleBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool close = m_kind == Kind::Close;
    const bool active = window()->isActiveWindow();

    QColor background = Qt::transparent;
    QColor glyph = active ? QColor(0x3C, 0x41, 0x48) : QColor(0x8A, 0x90, 0x98);
    // A press outranks hover; the close button turns red with a white glyph, while the others turn
    // grey.
    if (isDown()) {
        background = close ? QColor(0xC4, 0x2B, 0x1C) : QColor(0xD5, 0xD9, 0xDF);
        glyph = close ? Qt::white : QColor(0x1F, 0x23, 0x28);
    } else if (m_hovered) {
        background = close ? QColor(0xE8, 0x11, 0x23) : QColor(0xE4, 0xE7, 0xEB);
        glyph = close ? Qt::white : QColor(0x1F, 0x23, 0x28);
    }
    painter.fillRect(rect(), background);

    // Glyphs on a 10 × 10 box in the middle, drawn on half pixels so that the
    // 1-pixel lines stay sharp.
    const QPointF c(width() / 2.0, height() / 2.0);
    // h is half the glyph box, so each glyph spans 10 pixels around the centre.
    const qreal h = 5.0;
    QPen pen(glyph, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (m_kind) {
    case Kind::Minimize:
        // With an even height, c.y() lies on a pixel edge; the half-pixel offset puts the 1-pixel
        // pen on a row of pixel centres.
        painter.drawLine(QPointF(c.x() - h, c.y() + 0.5), QPointF(c.x() + h, c.y() + 0.5));
        break;
    case Kind::Maximize:
        painter.drawRect(QRectF(c.x() - h + 0.5, c.y() - h + 0.5, 2 * h - 1, 2 * h - 1));
        break;
    case Kind::Restore: {
        // The front square is 2h - 3 = 7 wide and moved 2 down. The path draws only the visible
        // top and right edges of a second square, 2 up and 2 right.
        const QRectF front(c.x() - h + 0.5, c.y() - h + 2.5, 2 * h - 3, 2 * h - 3);
        painter.drawRect(front);
        QPainterPath back;
        back.moveTo(front.left() + 2, front.top());
        back.lineTo(front.left() + 2, front.top() - 2);
        back.lineTo(front.right() + 2, front.top() - 2);
        back.lineTo(front.right() + 2, front.bottom() - 2);
        back.lineTo(front.right(), front.bottom() - 2);
        painter.drawPath(back);
        break;
    }
    case Kind::Close:
        // Only the close glyph is antialiased, and its diagonals use a 1.1-pixel pen.
        painter.setRenderHint(QPainter::Antialiasing);
        pen.setWidthF(1.1);
        painter.setPen(pen);
        painter.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
        painter.drawLine(QPointF(c.x() + h, c.y() - h), QPointF(c.x() - h, c.y() + h));
        break;
    }
}
