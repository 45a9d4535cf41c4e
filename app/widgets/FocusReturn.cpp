#include "widgets/FocusReturn.h"

#include "widgets/TabOrder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

const char *const keptOutProperty = "focusReturnKeptOut";

// How many views a chain of openers passes through (a dialog opened from a
// menu opened from a dialog...).
constexpr qsizetype mostOpeners = 4;

QPointer<FocusReturn> &installedRule()
{
    static QPointer<FocusReturn> rule;
    return rule;
}

bool isInside(const QWidget *widget, const QWidget *view)
{
    return widget && view && (widget == view || view->isAncestorOf(widget));
}

// An opener that can take the keyboard back now.
bool takesKeyboardBack(const QWidget *opener, const QWidget *gone)
{
    return opener && !isInside(opener, gone) && opener->isVisible() && opener->isEnabled()
        && (opener->focusPolicy() & Qt::TabFocus);
}

// The first control of the nearest shown widget from `around` outwards,
// within its window, outside `gone` and the regions kept out.
QWidget *firstControlAround(QWidget *around, const QWidget *gone)
{
    for (QWidget *area = around; area; area = area->parentWidget()) {
        if (area->isVisible() && !FocusReturn::isKeptOut(area)) {
            QWidget *first = firstTabStopIn(area, [gone](const QWidget *w) {
                return isInside(w, gone) || FocusReturn::isKeptOut(w);
            });
            if (first)
                return first;
        }
        if (area->isWindow())
            break;
    }
    return nullptr;
}

// The nearest shown widget from `around` outwards.
QWidget *contentAround(QWidget *around)
{
    for (QWidget *area = around; area; area = area->parentWidget()) {
        if (area->isVisible() && !FocusReturn::isKeptOut(area))
            return area;
        if (area->isWindow())
            break;
    }
    return nullptr;
}

// A button outside the regions kept out that Qt's own handling of `key`
// moves the keyboard from, as Tab does (a button in an exclusive group or
// an item view moves within them).
bool movesOnArrows(QObject *watched, const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default:
        return false;
    }
    auto *button = qobject_cast<QAbstractButton *>(watched);
    return button && !(key->modifiers() & ~Qt::KeypadModifier) && !button->autoExclusive() && !button->group()
        && !FocusReturn::isKeptOut(button);
}

// The user's own input: a key or text typed through an input method where
// the keyboard is now (the key that closed a view goes on to that view's
// parents, never to the control that took the keyboard's place), a click or
// a wheel turn.
bool isUserInput(const QObject *watched, QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        return watched == QApplication::focusWidget();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

FocusReturn::FocusReturn(QObject *parent)
    : QObject(parent)
{
}

FocusReturn::~FocusReturn()
{
    // At exit the application is gone before its children are deleted.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        disconnect(app, &QApplication::focusChanged, this, &FocusReturn::focusChanged);
}

void FocusReturn::install()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || installedRule())
        return;
    auto *rule = new FocusReturn(app);
    installedRule() = rule;
    app->installEventFilter(rule);
    connect(app, &QApplication::focusChanged, rule, &FocusReturn::focusChanged);
}

void FocusReturn::keepOut(QWidget *region)
{
    region->setProperty(keptOutProperty, true);
}

bool FocusReturn::isKeptOut(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(keptOutProperty).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

void FocusReturn::setOpener(QWidget *view, QWidget *opener)
{
    install();
    FocusReturn *rule = installedRule();
    if (!rule || !view)
        return;
    if (!opener || isInside(opener, view)) {
        rule->m_openers.remove(view);
        return;
    }
    // The opener, then where its own view was opened from: the chain still
    // leads somewhere when the opener goes with its view (a menu's entry).
    Openers chain{opener};
    for (const QPointer<QWidget> &outer : rule->openersAround(opener)) {
        if (chain.size() < mostOpeners && outer && !isInside(outer, view))
            chain.append(outer);
    }
    if (!rule->m_openers.contains(view))
        connect(view, &QObject::destroyed, rule, [rule](QObject *gone) { rule->m_openers.remove(gone); });
    rule->m_openers.insert(view, chain);
}

QWidget *FocusReturn::openerOf(const QWidget *view)
{
    FocusReturn *rule = installedRule();
    if (!rule)
        return nullptr;
    for (const QPointer<QWidget> &opener : rule->m_openers.value(view)) {
        if (takesKeyboardBack(opener, view))
            return opener;
    }
    return nullptr;
}

void FocusReturn::focusFirstControl(QWidget *area)
{
    install();
    FocusReturn *rule = installedRule();
    if (!rule || !area)
        return;
    rule->stopWaiting();
    if (QWidget *first = firstTabStopIn(area, [](const QWidget *w) { return FocusReturn::isKeptOut(w); })) {
        rule->place(first);
        return;
    }
    rule->place(area);
    rule->wait(area, nullptr, area);
}

FocusReturn::Openers FocusReturn::openersAround(const QWidget *widget, const QWidget *outermost) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto found = m_openers.constFind(w); found != m_openers.cend())
            return *found;
        if (w->isWindow() || w == outermost)
            break;
    }
    return {};
}

bool FocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && watched == QApplication::focusWidget())
        m_arrowFrom = movesOnArrows(watched, static_cast<QKeyEvent *>(event)) ? static_cast<QWidget *>(watched)
                                                                               : nullptr;
    else if (type == QEvent::KeyRelease || type == QEvent::MouseButtonPress)
        m_arrowFrom = nullptr;
    if (m_placed) {
        if (isUserInput(watched, type)) {
            stopWaiting(); // the user has the keyboard's place in hand
        } else if (type == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
                   && static_cast<QWidget *>(watched)->windowType() != Qt::ToolTip) {
            // A window that opens gives the keyboard its own place.
            stopWaiting();
        } else if ((type == QEvent::ShowToParent || type == QEvent::Show || type == QEvent::EnabledChange)
                   && watched->isWidgetType()
                   && (watched == m_awaited || isInside(static_cast<QWidget *>(watched), m_area))) {
            // Widgets put in a shown layout show themselves once the events
            // of their moment are done: looked at then.
            queueCheck();
        }
    }
    if (type == QEvent::Hide && !event->spontaneous() && watched->isWidgetType()) {
        // Sent before Qt moves the focus of the hidden widget on: the place
        // chosen here leaves Qt nothing to move.
        auto *view = static_cast<QWidget *>(watched);
        // The window's focus: an inactive window (behind a file dialog)
        // gives it to its first control when it is active again.
        if (view->isHidden() && !view->isWindow() && view->window()->isVisible()
            && isInside(view->window()->focusWidget(), view))
            handBack(view, view->parentWidget(), openersAround(view->window()->focusWidget(), view));
    }
    return false;
}

void FocusReturn::handBack(QWidget *view, QWidget *around, const Openers &openers)
{
    stopWaiting();
    QPointer<QWidget> awaited;
    for (const QPointer<QWidget> &opener : openers) {
        if (takesKeyboardBack(opener, view)) {
            place(opener);
            return;
        }
        // The nearest opener that is still there waits to be shown or
        // enabled again.
        if (opener && !isInside(opener, view) && !awaited)
            awaited = opener;
    }
    if (!around)
        return;
    if (QWidget *first = firstControlAround(around, view)) {
        place(first);
        // The widget the view was in has no control of its own yet (a list
        // being built again): its first one takes the keyboard once shown.
        const bool areaHasControl = around->isAncestorOf(first);
        wait(first, awaited, areaHasControl || !around->isVisible() ? nullptr : around);
    } else if (QWidget *content = contentAround(around)) {
        place(content);
        wait(content, awaited, content);
    }
}

void FocusReturn::place(QWidget *target)
{
    if (target && target->window()->focusWidget() != target) {
        m_placing = true;
        target->setFocus(Qt::OtherFocusReason);
        m_placing = false;
    }
}

void FocusReturn::wait(QWidget *placed, QWidget *awaited, QWidget *area)
{
    if (!awaited && !area)
        return;
    m_placed = placed;
    m_awaited = awaited;
    m_area = area;
    queueCheck();
}

void FocusReturn::queueCheck()
{
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(this, &FocusReturn::check, Qt::QueuedConnection);
}

void FocusReturn::stopWaiting()
{
    m_placed = nullptr;
    m_awaited = nullptr;
    m_area = nullptr;
}

void FocusReturn::check()
{
    m_checkQueued = false;
    if (!m_placed)
        return;
    if (m_placed->window()->focusWidget() != m_placed || !m_placed->isVisible()) {
        stopWaiting(); // moved since, by the user or by the program
        return;
    }
    if (takesKeyboardBack(m_awaited, nullptr)) {
        QWidget *opener = m_awaited;
        stopWaiting();
        place(opener);
        return;
    }
    if (m_area && m_area->isVisible()) {
        QWidget *first = firstTabStopIn(m_area, [](const QWidget *w) { return FocusReturn::isKeptOut(w); });
        if (first && first != m_placed) {
            m_area = nullptr;
            place(first);
            m_placed = first;
            if (!m_awaited)
                stopWaiting();
        }
    }
}

void FocusReturn::focusChanged(QWidget *old, QWidget *now)
{
    if (now && old && old == m_arrowFrom && !m_placing && isKeptOut(now)) {
        // An arrow key on a button carried the keyboard into a region kept
        // out: it stays on the button.
        m_arrowFrom = nullptr;
        place(old);
        return;
    }
    if (now) {
        // Any other move ends the wait: the keyboard is where the user or
        // the program wants it.
        if (!m_placing && now != m_placed)
            stopWaiting();
        m_around.clear();
        m_aroundOpeners.clear();
        for (QWidget *w = now; w; w = w->parentWidget()) {
            m_around.append(w);
            m_aroundOpeners.append(m_openers.value(w));
            if (w->isWindow())
                break;
        }
        // A control disabled while it has the keyboard hands it to the next
        // stop of Tab, wherever that is: it went as a view goes.
        if (!m_placing && old && !old->isEnabled() && old->window() == now->window())
            handBack(old, old->parentWidget(), {});
        return;
    }
    // Deleted, or cleared: looked at once the moment's events are done.
    if (old && !m_lostQueued) {
        m_lostQueued = true;
        QMetaObject::invokeMethod(this, &FocusReturn::focusLost, Qt::QueuedConnection);
    }
}

void FocusReturn::focusLost()
{
    m_lostQueued = false;
    if (QApplication::focusWidget() || m_around.isEmpty())
        return;
    QWidget *window = m_around.constLast();
    if (!window || !window->isWindow() || !window->isVisible() || QApplication::activeWindow() != window)
        return;
    // The innermost of the focused widget's surroundings that is still
    // shown; a shown control that lost the keyboard only counts when it
    // was disabled.
    // The openers are those of the innermost view that went with it.
    QWidget *around = nullptr;
    Openers openers;
    for (qsizetype i = 0; i < m_around.size() && !around; ++i) {
        if (m_around[i] && m_around[i]->isVisible())
            around = m_around[i];
        else if (openers.isEmpty())
            openers = m_aroundOpeners[i];
    }
    if (!around || (around == m_around.constFirst() && around->isEnabled()))
        return;
    if (around == m_around.constFirst())
        around = around->parentWidget();
    handBack(nullptr, around, openers);
}
