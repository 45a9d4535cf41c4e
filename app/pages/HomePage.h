#pragma once

// The screen of a signed-in user for the whole session: the side menu and
// the page router side by side inside a thin white border, a "Logout" text
// over the bottom-left corner and, in a window narrower than 600 logical
// pixels, an app bar with the section's title and a menu button that opens a
// drawer with the side menu's secondary panel. While there is no connection
// the whole screen is an empty view; the session's work goes on underneath.
//
// The session itself (start-up, window events, connectivity, logout,
// disposal) lives in HomePageState; the page draws it.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AppModel;
class HomePageState;
class PageStackDesktop;
class QLabel;
class QToolButton;
class TextButton;
class SetIndex;
class SideMenu;
class UpdateList;

class HomePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int narrowWidth = 600;

    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    static QString title() { return QStringLiteral("Home"); }

    // The side menu beside what the page shown needs (the offline view fits
    // any size).
    QSize minimumSizeHint() const override;

    // The registration points, created at first use and kept for the whole
    // run (across logout and a new sign-in).
    static UpdateList &updateList();
    static SetIndex &setIndex();

    HomePageState *state() const { return m_state; }
    AppModel &model() const { return *m_model; }

    bool isNarrow() const { return width() < narrowWidth; }
    bool isOfflineViewShown() const;
    QWidget *appBar() const { return m_appBar; }
    QLabel *appBarTitle() const { return m_appBarTitle; }
    QToolButton *menuButton() const { return m_menuButton; }
    SideMenu *sideMenu() const { return m_sideMenu; }
    PageStackDesktop *pageStack() const { return m_pageStack; }
    TextButton *logoutButton() const { return m_logout; }
    QWidget *offlineView() const { return m_offline; }

    // The narrow layout's drawer (null while closed).
    SideMenu *drawerMenu() const;
    bool isDrawerOpen() const { return !m_drawer.isNull(); }
    void openDrawer();
    void closeDrawer();

    // The "Logout" action: clears the store, resets the shared state and puts
    // the sign-in page in place of every page.
    QCoro::Task<void> logout();

    // The controls that Tab visits, in order: the app bar's menu button, the
    // side menu's entries, the page's own controls, "Logout".
    QList<QWidget *> focusOrder() const;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void redraw();
    void placeOverlays();

    AppModel *m_model;
    HomePageState *m_state;
    QWidget *m_content;
    QWidget *m_appBar;
    QWidget *m_appBarDivider;
    QLabel *m_appBarTitle;
    QToolButton *m_menuButton;
    SideMenu *m_sideMenu;
    PageStackDesktop *m_pageStack;
    QWidget *m_offline;
    TextButton *m_logout;
    QPointer<QWidget> m_drawer;
    bool m_loggingOut = false;
    bool m_keyboardPlaced = false;
};
