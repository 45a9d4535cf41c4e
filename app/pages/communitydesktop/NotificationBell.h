#pragma once

// The bell of the feed's and the topic's header: an outlined bell with the
// count of unseen notifications in a badge (none for "" and "0"). A click
// opens the notifications menu under it; closing that menu without a choice
// marks the notifications seen. In the menu Up and Down move the keyboard
// from entry to entry (Tab and Backtab too).

#include <QPointer>
#include <QWidget>

class Badge;
class ExplorCommunityPageState;
class PopupMenu;
class QScrollArea;
class QToolButton;

class NotificationBell : public QWidget
{
    Q_OBJECT
public:
    static inline const QString tooltipText = QStringLiteral("Notifications");
    static constexpr int menuWidth = 380;
    static constexpr int menuMaxHeight = 460;

    explicit NotificationBell(ExplorCommunityPageState *state, QWidget *parent = nullptr);

    // Draws the count again.
    void refresh();

    Badge *badge() const { return m_badge; }
    QToolButton *button() const { return m_button; }
    PopupMenu *menu() const { return m_menu; }
    void openMenu();
    void closeMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<ExplorCommunityPageState> m_state;
    QToolButton *m_button;
    Badge *m_badge;
    QPointer<PopupMenu> m_menu;
    QPointer<QScrollArea> m_list;
};
