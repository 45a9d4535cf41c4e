/*
 * Keeps an ordered stack of routes over a QStackedWidget. Pages live in the host, and the topmost
 * one is made current; dialogs float over the host window. Each change prunes routes whose widget
 * is gone, edits m_routes and calls updateVisibility to show the new top. Only then are removed
 * widgets disposed of: they are marked removed, closed or hidden, scheduled for deletion and
 * reported with routeRemoved. The last page cannot be popped or removed, and a process-wide root
 * navigator, set with setRoot and cleared when it is destroyed, serves popRoot.
 */
#include "widgets/Navigator.h"

#include "global/AliveGuard.h"
#include "widgets/DialogRoute.h"

#include <QDialog>
#include <QStackedWidget>

#include <optional>

namespace {
// A function-local static made on first use. As a QPointer it reads null once its navigator is
// deleted.
QPointer<Navigator> &rootNavigator()
{
    static QPointer<Navigator> navigator;
    return navigator;
}
} // namespace

Navigator::Navigator(QStackedWidget *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    Q_ASSERT(host);
    // When the host goes, its pages go with it, so the routes are dropped without being touched.
    connect(host, &QObject::destroyed, this, [this] { m_routes.clear(); });
}

Navigator::~Navigator()
{
    for (const Route &route : std::as_const(m_routes)) {
        if (route.widget)
            disconnect(route.widget, nullptr, this, nullptr);
    }
    // Clears the root only if it is this navigator.
    if (rootNavigator() == this)
        rootNavigator() = nullptr;
}

Navigator *Navigator::root()
{
    return rootNavigator();
}

void Navigator::setRoot(Navigator *navigator)
{
    rootNavigator() = navigator;
}

bool Navigator::popRoot(const QVariant &result)
{
    Navigator *navigator = root();
    // False when no root is set or the root cannot pop.
    return navigator && navigator->pop(result);
}

void Navigator::addPage(QWidget *page)
{
    Q_ASSERT(page);
    // Clears the removed mark that dispose sets on a widget.
    page->setProperty(AliveGuard::removedProperty, QVariant());
    m_host->addWidget(page);
    m_routes.append({page, false});
    // UniqueConnection keeps a page added again from being connected twice.
    connect(page, &QObject::destroyed, this, &Navigator::forget, Qt::UniqueConnection);
}

void Navigator::push(QWidget *page)
{
    if (!m_host || !page)
        return;
    prune();
    addPage(page);
    updateVisibility();
}

void Navigator::pushReplacement(QWidget *page)
{
    if (!m_host || !page)
        return;
    prune();
    // The old top is taken out before the new page is added, so updateVisibility shows the new
    // page. It is disposed of afterwards, and if it was a dialog it is closed as well.
    std::optional<Route> old;
    if (!m_routes.isEmpty())
        old = m_routes.takeLast();
    addPage(page);
    updateVisibility();
    if (old)
        dispose(*old, {});
}

void Navigator::pushAndRemoveUntil(QWidget *page, const std::function<bool(QWidget *)> &keep)
{
    if (!m_host || !page)
        return;
    prune();
    QList<Route> removed;
    // Removes routes from the top until keep accepts one; a null keep removes every route.
    // Example: with [home, list, detail] and keep accepting home, detail and list go, and the new
    // page sits above home.
    while (!m_routes.isEmpty() && !(keep && keep(m_routes.last().widget)))
        removed.append(m_routes.takeLast());
    addPage(page);
    updateVisibility();
    for (const Route &route : std::as_const(removed))
        dispose(route, {});
}

void Navigator::replaceAll(QWidget *page)
{
    pushAndRemoveUntil(page, nullptr);
}

bool Navigator::canPop() const
{
    if (m_routes.isEmpty())
        return false;
    // A dialog on top can always pop. A page needs another page below it, so the last page stays.
    return m_routes.last().dialog || pageCount() > 1;
}

bool Navigator::pop(const QVariant &result)
{
    prune();
    if (!canPop())
        return false;
    const Route top = m_routes.takeLast();
    updateVisibility();
    dispose(top, result);
    return true;
}

bool Navigator::removeRoute(QWidget *route, const QVariant &result)
{
    prune();
    // Searches from the top, so the topmost occurrence is removed. A page is refused when it is
    // the only one.
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes[i].widget != route)
            continue;
        if (!m_routes[i].dialog && pageCount() <= 1)
            return false;
        const Route removed = m_routes.takeAt(i);
        updateVisibility();
        dispose(removed, result);
        return true;
    }
    return false;
}

void Navigator::pushDialog(QWidget *dialog)
{
    if (!m_host || !dialog)
        return;
    prune();
    // A dialog already on the stack is not added twice.
    for (const Route &route : std::as_const(m_routes)) {
        if (route.widget == dialog)
            return;
    }
    m_routes.append({dialog, true});
    connect(dialog, &QObject::destroyed, this, &Navigator::forget, Qt::UniqueConnection);
    if (auto *plain = qobject_cast<QDialog *>(dialog)) {
        // A QDialog closed by itself leaves the stack on its own.
        connect(plain, &QDialog::finished, this, [this, plain] {
            for (qsizetype i = 0; i < m_routes.size(); ++i) {
                if (m_routes[i].widget == plain) {
                    m_routes.removeAt(i);
                    updateVisibility();
                    emit routeRemoved(plain, {});
                    return;
                }
            }
        });
    }
    updateVisibility();
}

void Navigator::dispose(const Route &route, const QVariant &result)
{
    QWidget *widget = route.widget;
    if (!widget)
        return;
    // Its destroyed signal no longer reaches forget, since the route is already off the stack.
    disconnect(widget, nullptr, this, nullptr);
    widget->setProperty(AliveGuard::removedProperty, true);
    if (route.dialog) {
        if (auto *dialogRoute = qobject_cast<DialogRoute *>(widget)) {
            // A DialogRoute finishes with the result. A plain QDialog is rejected and deleted
            // later, and any other dialog widget is hidden and deleted later.
            dialogRoute->finishRoute(result);
        } else if (auto *dialog = qobject_cast<QDialog *>(widget)) {
            dialog->done(QDialog::Rejected);
            dialog->deleteLater();
        } else {
            widget->hide();
            widget->deleteLater();
        }
    } else {
        // Pages leave the host before they are hidden and deleted later.
        if (m_host)
            m_host->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    // Emitted for every disposed route while the widget still exists, its deletion only scheduled.
    emit routeRemoved(widget, result);
}

void Navigator::forget(QObject *object)
{
    // A route deleted behind the navigator's back just leaves the stack; the
    // host may itself be going away, so nothing else is touched here.
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        // Null entries are dropped along with the destroyed object.
        if (m_routes[i].widget.isNull() || m_routes[i].widget.data() == object)
            m_routes.removeAt(i);
    }
}

void Navigator::prune()
{
    m_routes.removeIf([](const Route &route) { return route.widget.isNull(); });
}

void Navigator::updateVisibility()
{
    // m_updating makes a call made while routes are being shown or hidden return at once.
    if (!m_host || m_updating)
        return;
    m_updating = true;
    // Index of the topmost live page, or -1 when there is none.
    qsizetype topPage = -1;
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (!m_routes[i].dialog && m_routes[i].widget) {
            topPage = i;
            break;
        }
    }
    if (topPage >= 0)
        m_host->setCurrentWidget(m_routes[topPage].widget);
    for (qsizetype i = 0; i < m_routes.size(); ++i) {
        const Route &route = m_routes[i];
        if (!route.dialog || !route.widget)
            continue;
        QWidget *dialog = route.widget;
        // Dialogs below the top page are hidden, and those above it are shown over the host's
        // window and raised. Example: with [page A, dialog D1, page B, dialog D2], the top page is
        // at 2, so D1 is hidden and D2 shown.
        if (i < topPage) {
            dialog->hide();
        } else if (auto *dialogRoute = qobject_cast<DialogRoute *>(dialog)) {
            dialogRoute->showOver(m_host->window());
        } else if (auto *plain = qobject_cast<QDialog *>(dialog)) {
            if (!plain->isVisible())
                plain->open();
            plain->raise();
        } else {
            dialog->show();
            dialog->raise();
        }
    }
    m_updating = false;
    // Emitted on every update, even when the top has not changed.
    emit topRouteChanged(topRoute());
}

QWidget *Navigator::topRoute() const
{
    // The top route may be a dialog, whereas topPage skips dialogs.
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes[i].widget)
            return m_routes[i].widget;
    }
    return nullptr;
}

QWidget *Navigator::topPage() const
{
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (!m_routes[i].dialog && m_routes[i].widget)
            return m_routes[i].widget;
    }
    return nullptr;
}

bool Navigator::isDialog(QWidget *route) const
{
    for (const Route &r : m_routes) {
        if (r.widget == route)
            return r.dialog;
    }
    return false;
}

int Navigator::pageCount() const
{
    // Counts live pages by building their list.
    return int(pages().size());
}

QList<QWidget *> Navigator::pages() const
{
    QList<QWidget *> list;
    for (const Route &route : m_routes) {
        if (!route.dialog && route.widget)
            list.append(route.widget);
    }
    return list;
}

QList<QWidget *> Navigator::dialogs() const
{
    QList<QWidget *> list;
    for (const Route &route : m_routes) {
        if (route.dialog && route.widget)
            list.append(route.widget);
    }
    return list;
}

QList<QWidget *> Navigator::routes() const
{
    QList<QWidget *> list;
    for (const Route &route : m_routes) {
        if (route.widget)
            list.append(route.widget);
    }
    return list;
}
