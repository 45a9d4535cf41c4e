/*
 * Builds, opens, places and closes a modal popup menu laid over the anchor's window. open
 * constructs the menu and shows it over the window. If the menu shares the root navigator's host
 * window, open registers it there, then calls place to set the surface under the anchor; place
 * runs again on every window resize. Closing takes one of two paths, and both end in finish.
 * dismiss goes through the navigator when the navigator takes the route; otherwise it hides and
 * deletes the menu itself. m_closed makes dismiss, finish and of ignore a menu that has already
 * closed.
 */
#include "widgets/PopupMenu.h"

#include "widgets/ButtonArrows.h"

#include "global/TooltipShape.h"
#include "widgets/Navigator.h"
#include "widgets/PopupMenuWidget.h"

#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTransform>
#include <QVBoxLayout>

namespace {

// Where the notch's tip lies, from the surface's right edge (TooltipShape).
constexpr int kNotchTipFromRight = 20;

} // namespace

PopupMenu::PopupMenu(QWidget *anchor, const QList<PopupMenuWidget *> &entries, const Style &style)
    : m_anchor(anchor)
    , m_style(style)
    , m_surface(new QWidget(this))
    , m_entries(entries)
{
    setObjectName(QStringLiteral("popupMenu"));
    setModal(true);
    // Up and Down go from entry to entry (the menu holds the keyboard).
    ButtonArrows::moveAmongButtons(this);
    m_surface->setObjectName(QStringLiteral("popupMenuSurface"));
    auto *column = new QVBoxLayout(m_surface);
    // The extra notchHeight at the top leaves the strip in which paintEvent draws the notch,
    // inside the surface's geometry.
    column->setContentsMargins(style.padding, style.padding + notchHeight, style.padding, style.padding);
    column->setSpacing(0);
    // SetFixedSize makes the surface take its entries' combined size, which place reads after
    // adjustSize.
    column->setSizeConstraint(QLayout::SetFixedSize);
    for (PopupMenuWidget *entry : entries)
        column->addWidget(entry);
    // A click outside and Escape both emit dismissed before closing, so listeners can tell a
    // cancel from a chosen entry. closed then follows from finish in either case.
    connect(this, &WindowOverlay::barrierPressed, this, [this] {
        emit dismissed();
        dismiss();
    });
    connect(this, &WindowOverlay::escapePressed, this, [this] {
        emit dismissed();
        dismiss();
    });
    // A window resize places the surface again and clamps it inside the layer once more.
    connect(this, &WindowOverlay::windowResized, this, &PopupMenu::place);
}

PopupMenu *PopupMenu::open(QWidget *anchor, const QList<PopupMenuWidget *> &entries, const Style &style)
{
    auto *menu = new PopupMenu(anchor, entries, style);
    // A null anchor still opens a menu: showOver receives a null window, and place leaves the
    // surface at the area's top-left corner, (4, 4).
    QWidget *window = anchor ? anchor->window() : nullptr;
    menu->showOver(window);
    Navigator *navigator = Navigator::root();
    // Only a menu in the navigator's host window becomes a route. When the navigator later removes
    // that route, the connection runs finish, which marks the menu closed and emits closed.
    if (navigator && navigator->host() && window == navigator->host()->window()) {
        connect(navigator, &Navigator::routeRemoved, menu, [menu](QWidget *route) {
            if (route == menu)
                menu->finish();
        });
        navigator->pushDialog(menu);
    }
    menu->place();
    return menu;
}

PopupMenu *PopupMenu::of(const QWidget *widget)
{
    // Walks up the parent chain starting at widget itself, so a view nested inside an entry finds
    // its menu. The nearest PopupMenu decides: a closed one gives null, and the search does not go
    // further up.
    for (QObject *object = const_cast<QWidget *>(widget); object; object = object->parent()) {
        if (auto *menu = qobject_cast<PopupMenu *>(object))
            return menu->m_closed ? nullptr : menu;
    }
    return nullptr;
}

bool PopupMenu::closeOf(const QWidget *widget)
{
    PopupMenu *menu = of(widget);
    if (!menu)
        return false;
    menu->dismiss();
    return true;
}

void PopupMenu::dismiss()
{
    if (m_closed)
        return;
    Navigator *navigator = Navigator::root();
    // When the navigator takes the route, its removal report runs finish. Otherwise the menu
    // hides, schedules its own deletion and finishes at once.
    if (navigator && navigator->removeRoute(this))
        return; // the navigator hides and deletes it, then reports the removal
    hide();
    // deleteLater defers the deletion, since dismiss can run from the menu's own signal handlers.
    deleteLater();
    finish();
}

void PopupMenu::finish()
{
    // Guards against a second finish, for example dismiss followed by the navigator's removal
    // report, so closed is emitted only once.
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

void PopupMenu::place()
{
    m_surface->adjustSize();
    const QSize size = m_surface->size();
    QPoint position(0, 0);
    if (m_anchor && coveredWindow()) {
        const QRect button(m_anchor->mapTo(coveredWindow(), QPoint(0, 0)), m_anchor->size());
        // Puts the notch tip, which lies kNotchTipFromRight from the surface's right edge, on the
        // button's centre. For a centre x of 100 and a surface 200 wide, left is 100 + 20 - 200 =
        // -80 before clamping. With towardsRight the outline is mirrored, so the tip is 20 from
        // the left edge and left is 80.
        const int left = m_style.towardsRight ? button.center().x() - kNotchTipFromRight
                                              : button.center().x() + kNotchTipFromRight - size.width();
        // The surface's top is gap below the button's bottom; the notch fills the surface's top
        // notchHeight.
        position = QPoint(left, button.bottom() + 1 + m_style.gap);
    }
    const QRect area = rect().adjusted(4, 4, -4, -4);
    // Keeps the surface 4 pixels inside the layer. qMax keeps the upper bound no lower than the
    // lower one, so a surface too wide or too tall sticks to the left or top margin.
    position.setX(qBound(area.left(), position.x(), qMax(area.left(), area.right() - size.width())));
    position.setY(qBound(area.top(), position.y(), qMax(area.top(), area.bottom() - size.height())));
    m_surface->move(position);
    update();
}

void PopupMenu::paintEvent(QPaintEvent *event)
{
    WindowOverlay::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The body is the surface without its top notchHeight strip, which is left for the notch.
    const QRectF body = QRectF(m_surface->geometry()).adjusted(0, notchHeight, 0, 0);
    QPainterPath outline;
    if (m_style.notched) {
        // The shape is built at the origin so that the mirror below can flip it about the body's
        // width before it is moved into place.
        outline = TooltipShape().getOuterPath(QRectF(QPointF(0, 0), body.size()));
        outline.closeSubpath();
        if (m_style.towardsRight) // the notch near the left end, over the button
            outline = QTransform(-1, 0, 0, 1, body.width(), 0).map(outline);
        outline.translate(body.topLeft());
    } else {
        outline.addRoundedRect(body, 10, 10);
    }
    // A soft shadow around the surface, so that a white menu stands out on a
    // white page.
    const QPainterPath shadow = outline.translated(0, 2);
    // Eight strokes of falling width, each at alpha 7, pile up into a shadow that is darkest at
    // the outline. The alpha-24 fill then darkens the offset area itself, and the surface colour
    // is painted over everything last.
    for (int i = 8; i >= 1; --i) {
        QPen pen(QColor(0, 0, 0, 7));
        pen.setWidthF(i * 1.5);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(shadow, pen);
    }
    painter.fillPath(shadow, QColor(0, 0, 0, 24));
    painter.fillPath(outline, m_style.colour);
}
