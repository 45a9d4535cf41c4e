/*
 * Shows a tool button with a painted bell and a Badge in a row without margins, and opens a
 * scrolled list of NotificationEntry widgets in a PopupMenu under the button. The count and the
 * list come from the notifications part of the page state. refresh reads the count again each time
 * it is called, and it is called once here. The state can close the menu through
 * notificationMenuCloseRequested, and dismissing the menu calls onclickSelect. While the menu is
 * open, the bell filters each entry's key presses so that Up and Down move between entries.
 */
#include "pages/communitydesktop/NotificationBell.h"

#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CommunityNotificationsState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/NotificationEntry.h"
#include "widgets/Badge.h"
#include "widgets/PageStyle.h"
#include "widgets/PopupMenu.h"
#include "widgets/PopupMenuWidget.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The outlined bell, drawn at the device pixel ratio of the screen.
QIcon bellIcon()
{
    // Painted at a fixed ratio of 2 into a 52 by 52 pixel map, which lays out as 26 by 26, the
    // button's icon size.
    const qreal ratio = 2;
    QPixmap pixmap(QSize(26, 26) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x44, 0x4C, 0x85), 2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    QPainterPath bell;
    bell.moveTo(5, 19);
    bell.lineTo(21, 19);
    bell.cubicTo(19, 17, 19, 15.5, 19, 12);
    bell.cubicTo(19, 7.5, 16.5, 5, 13, 5);
    bell.cubicTo(9.5, 5, 7, 7.5, 7, 12);
    bell.cubicTo(7, 15.5, 7, 17, 5, 19);
    painter.drawPath(bell);
    // Draws the lower half of a small ellipse under the rim. Qt arc angles are in sixteenths of a
    // degree, so the arc starts at the left and sweeps half a turn through the bottom.
    painter.drawArc(QRectF(10.5, 19.5, 5, 4), 180 * 16, 180 * 16);
    painter.drawLine(QPointF(13, 3), QPointF(13, 5));
    return QIcon(pixmap);
}

} // namespace

NotificationBell::NotificationBell(ExplorCommunityPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_button(new QToolButton)
{
    m_button->setIcon(bellIcon());
    m_button->setIconSize(QSize(26, 26));
    m_button->setAutoRaise(true);
    m_button->setToolTip(tooltipText);
    m_button->setAccessibleName(tooltipText);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setObjectName(QStringLiteral("bell"));
    // The row's only widget is the Badge, which is made with the tool button.
    m_badge = new Badge(m_button);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_badge);
    connect(m_button, &QToolButton::clicked, this, &NotificationBell::openMenu);
    // Without a state, the bell does not connect to the close request, and openMenu refuses to
    // open.
    if (state)
        connect(&state->notifications(), &CommunityNotificationsState::notificationMenuCloseRequested, this,
                &NotificationBell::closeMenu);
    refresh();
}

void NotificationBell::refresh()
{
    // Without a state the count is empty. showsBadge decides from the count text whether the badge
    // appears.
    const QString count = m_state ? m_state->notifications().notificationCount() : QString();
    m_badge->setText(count);
    const bool shows = CommunityCardTexts::showsBadge(count);
    m_badge->setShowBadge(shows);
    // The count it shows is part of its name.
    const QString name = shows ? tooltipText + QStringLiteral(", ") + count : tooltipText;
    // For example, a count of "3" gives the name "Notifications, 3". The name is set only when it
    // differs from the current one.
    if (m_button->accessibleName() != name)
        m_button->setAccessibleName(name);
}

// Only one menu exists at a time. m_menu is a QPointer, so it clears itself once the menu object
// is destroyed, and the next click can open a new menu.
void NotificationBell::openMenu()
{
    if (!m_state || m_menu)
        return;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("notificationList"));
    scroll->setAccessibleName(QStringLiteral("Notifications"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }")
                          + PageStyle::scrollBarStyle());
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int entries = 0;
    // A missing list gives a menu with no entries. Each entry gets the bell as its event filter
    // for the arrow keys.
    if (const auto &list = m_state->notifications().notificationList()) {
        for (const NotificationExploreCommunity &notification : *list) {
            auto *entry = new NotificationEntry(m_state, notification);
            entry->installEventFilter(this);
            layout->addWidget(entry);
            ++entries;
        }
    }
    layout->addStretch(1);
    scroll->setWidget(column);
    m_list = scroll;
    // The column's width is fixed before measuring, so its height is taken for the wrapped texts.
    column->setFixedWidth(menuWidth);
    // The entries' texts wrap at the menu's width; a scroll bar goes beside
    // them, not over them (an entry's focus mark runs along its edges).
    const int contentHeight = column->hasHeightForWidth() ? column->heightForWidth(menuWidth) : column->sizeHint().height();
    // For example, entries measuring 540 high give a 460-high list with a scroll bar; entries
    // measuring 120 give 120 and no bar; no entries give a height of 0.
    const int height = entries == 0 ? 0 : std::min(menuMaxHeight, contentHeight);
    // Polishing first makes the scroll bar's width hint follow the style sheet set above.
    scroll->verticalScrollBar()->ensurePolished();
    const int bar = contentHeight > menuMaxHeight ? scroll->verticalScrollBar()->sizeHint().width() : 0;
    scroll->setFixedSize(menuWidth + bar, height);

    PopupMenu::Style style;
    // The button height plus the gap comes to 50 pixels, and the gap is never negative: a 34-high
    // button gets 16.
    style.gap = std::max(0, 50 - m_button->height());
    m_menu = PopupMenu::open(m_button, {new PopupMenuWidget(scroll)}, style);
    // The handler holds a guarded copy of the state, so onclickSelect is skipped if the state is
    // gone before the menu closes.
    const QPointer<ExplorCommunityPageState> state = m_state;
    connect(m_menu, &PopupMenu::dismissed, this, [state] {
        if (state)
            state->notifications().onclickSelect();
    });
}

// Handles only key presses on an entry while the list exists. Only Up and Down count, with no
// modifier other than KeypadModifier. Neighbours are the column's direct NotificationEntry
// children in the order they were added. For example, Down on the third of five entries focuses
// the fourth and scrolls it into view; Down on the fifth moves nothing, but the key is still
// consumed.
bool NotificationBell::eventFilter(QObject *watched, QEvent *event)
{
    auto *entry = qobject_cast<NotificationEntry *>(watched);
    if (event->type() != QEvent::KeyPress || !entry || !m_list)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) || (key->modifiers() & ~Qt::KeypadModifier))
        return QWidget::eventFilter(watched, event);
    const QList<NotificationEntry *> entries =
        m_list->widget()->findChildren<NotificationEntry *>(QString(), Qt::FindDirectChildrenOnly);
    const qsizetype to = entries.indexOf(entry) + (key->key() == Qt::Key_Down ? 1 : -1);
    if (to >= 0 && to < entries.size()) {
        entries.at(to)->setFocus(key->key() == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        m_list->ensureWidgetVisible(entries.at(to), 0, 0);
    }
    return true; // at either end the keyboard stays where it is
}

// Does nothing when no menu is open.
void NotificationBell::closeMenu()
{
    if (m_menu)
        m_menu->dismiss();
}
