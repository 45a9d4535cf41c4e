#pragma once

// The page stack of the main window. Routes are pages (full-window screens
// shown in the host QStackedWidget) and dialogs (layers over the window); they
// form one stack, so pop() always removes the topmost route: with an alert
// open, pop() closes the alert; otherwise it removes the top page.
//
// Pages below the top stay alive and hidden. A removed page is hidden, marked
// removed and deleted later (deleteLater): an asynchronous answer that arrives
// afterwards must check an AliveGuard (global/AliveGuard.h) or a QPointer
// before it touches the page.
//
// Dialogs register themselves when they are shown (DialogRoute::open does it
// through Navigator::root()); a page pushed while a dialog is open goes above
// the dialog, which comes back when that page is popped.
//
// The root view creates one Navigator for the main window and makes it the
// process-wide one with setRoot(); Navigator::root() finds it from anywhere.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

#include <QStackedWidget>
class QWidget;

class Navigator : public QObject
{
    Q_OBJECT
public:
    explicit Navigator(QStackedWidget *host, QObject *parent = nullptr);
    ~Navigator() override;

    // The process-wide navigator of the main window (null until set).
    static Navigator *root();
    static void setRoot(Navigator *navigator);
    // root()->pop(result) when there is a root navigator; false otherwise.
    static bool popRoot(const QVariant &result = {});

    QStackedWidget *host() const { return m_host; }

    // Shows `page` on top of every route; the navigator owns it from now on.
    void push(QWidget *page);
    // Replaces the topmost route with `page`.
    void pushReplacement(QWidget *page);
    // Removes routes from the top while `keep` says false for them (a null
    // predicate removes all), then pushes `page`.
    void pushAndRemoveUntil(QWidget *page, const std::function<bool(QWidget *route)> &keep);
    // `page` in place of every route.
    void replaceAll(QWidget *page);
    // Removes the topmost route: the top dialog if one is open, otherwise the
    // top page. The last page is never removed (returns false then).
    bool pop(const QVariant &result = {});
    bool canPop() const;
    // Removes one given route wherever it is in the stack.
    bool removeRoute(QWidget *route, const QVariant &result = {});

    // A dialog layer (a DialogRoute or a QDialog) becomes the topmost route
    // and is shown over the host's window.
    void pushDialog(QWidget *dialog);

    QWidget *topRoute() const;
    QWidget *topPage() const;
    bool isDialog(QWidget *route) const;
    int pageCount() const;
    int routeCount() const { return int(m_routes.size()); }
    QList<QWidget *> pages() const;   // bottom first
    QList<QWidget *> dialogs() const; // bottom first
    QList<QWidget *> routes() const;  // bottom first

signals:
    // A route left the stack (its widget is about to be deleted).
    void routeRemoved(QWidget *route, const QVariant &result);
    // The topmost route changed.
    void topRouteChanged(QWidget *route);

private:
    struct Route
    {
        QPointer<QWidget> widget;
        bool dialog = false;
    };

    void addPage(QWidget *page);
    void dispose(const Route &route, const QVariant &result);
    void forget(QObject *object);
    void updateVisibility();
    void prune();

    QPointer<QStackedWidget> m_host;
    QList<Route> m_routes;
    bool m_updating = false;
};
