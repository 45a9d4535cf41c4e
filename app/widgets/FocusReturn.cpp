#include "widgets/FocusReturn.h"

#include "widgets/ScrollAreaFocus.h"
#include "widgets/WindowOverlay.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

const char *const keptOutProperty = "focusReturnKeptOut";

const char *const idProperty = "focusReturnId";

// How long the rule waits for the opener or the replacing view's controls.
constexpr int waitLimit = 3000;

QPointer<FocusReturn> &installedRule()
{
    static QPointer<FocusReturn> rule;
    return rule;
}

bool isInside(const QWidget *widget, const QWidget *view)
{
    return widget && view && (widget == view || view->isAncestorOf(widget));
}

// A stop of Tab that may receive the keyboard by rule 2.
bool takesKeyboard(const QWidget *widget, const QWidget *gone)
{
    if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)
        || widget->focusProxy() || isInside(widget, gone) || FocusReturn::isKeptOut(widget))
        return false;
    // A scrolling view whose own controls take the keyboard is no stop of
    // Tab (ScrollAreaFocus): its first control is.
    return !ScrollAreaFocus::appliesTo(widget)
        || !ScrollAreaFocus::hasFocusableContent(static_cast<const QAbstractScrollArea *>(widget));
}

// The first stop of Tab inside `area`, outside `gone`.
QWidget *firstStopIn(QWidget *area, const QWidget *gone)
{
    for (QWidget *w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        if (area->isAncestorOf(w) && takesKeyboard(w, gone))
            return w;
    }
    return nullptr;
}

// Rule 2: the first control of the nearest shown widget from `around`
// outwards, within its window.
QWidget *firstControlAround(QWidget *around, const QWidget *gone)
{
    for (QWidget *area = around; area; area = area->parentWidget()) {
        if (area->isVisible()) {
            if (QWidget *first = firstStopIn(area, gone))
                return first;
        }
        if (area->isWindow())
            break;
    }
    return nullptr;
}

// Rule 3: the nearest shown widget from `around` outwards.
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

bool isParking(const QWidget *widget)
{
    return !(widget->focusPolicy() & Qt::TabFocus);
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

FocusReturn::WidgetId FocusReturn::existingIdOf(const QWidget *widget)
{
    return widget ? widget->property(idProperty).toULongLong() : 0;
}

FocusReturn::WidgetId FocusReturn::idOf(QWidget *widget)
{
    static WidgetId last = 0;
    WidgetId id = existingIdOf(widget);
    if (id == 0 && widget) {
        id = ++last;
        widget->setProperty(idProperty, id);
    }
    return id;
}

bool FocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShowToParent:
        if (m_waiting && watched->isWidgetType())
            viewShown(static_cast<QWidget *>(watched));
        break;
    case QEvent::Show:
        // A window that opens gives the keyboard its own place.
        if (m_waiting && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
            && static_cast<QWidget *>(watched)->windowType() != Qt::ToolTip)
            stopWaiting();
        else if (m_waiting && watched == m_awaited)
            queueSettle();
        break;
    case QEvent::EnabledChange:
        if (m_waiting && watched == m_awaited && m_awaited->isEnabled())
            queueSettle();
        break;
    case QEvent::KeyPress:
        if (watched == QApplication::focusWidget())
            m_arrowFrom = movesOnArrows(watched, static_cast<QKeyEvent *>(event)) ? static_cast<QWidget *>(watched)
                                                                                   : nullptr;
        Q_FALLTHROUGH();
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (event->type() != QEvent::KeyPress)
            m_arrowFrom = nullptr;
        // The user has the keyboard's place in hand.
        if (m_waiting && m_inputEndsWait && event->type() != QEvent::KeyRelease)
            stopWaiting();
        break;
    case QEvent::Hide:
        // Sent before Qt moves the focus of the hidden widget on: the place
        // chosen here leaves Qt nothing to move.
        if (!event->spontaneous() && watched->isWidgetType()) {
            auto *view = static_cast<QWidget *>(watched);
            // The window's focus: an inactive window (behind a file dialog)
            // gives it to its first control when it is active again.
            if (view->isHidden() && !view->isWindow() && view->window()->isVisible()
                && isInside(view->window()->focusWidget(), view))
                viewGone(idOf(view), view, view->parentWidget());
        }
        break;
    default:
        break;
    }
    return false;
}

void FocusReturn::viewShown(QWidget *view)
{
    // Shown in the window the view went from: it takes that view's place.
    constexpr qsizetype mostReplacements = 64;
    if (m_replacements.size() < mostReplacements && !view->isWindow() && view->isVisible() && m_goneAround
        && view->window() == m_goneAround->window() && !isInside(view, m_gone)) {
        m_replacements.append(view);
        queueSettle();
    }
}

qsizetype FocusReturn::moveTo(WidgetId id, qsizetype before) const
{
    for (qsizetype i = before - 1; i >= 0; --i) {
        if (!m_moves[i].toPath.isEmpty() && m_moves[i].toPath.constFirst() == id)
            return i;
    }
    return -1;
}

QWidget *FocusReturn::openerOf(WidgetId id, const QWidget *view, QWidget **awaited) const
{
    // An overlay knows what it was opened from.
    if (const auto *layer = qobject_cast<const WindowOverlay *>(view)) {
        QWidget *opener = layer->opener();
        if (opener && !isInside(opener, view) && !isParking(opener) && opener->isVisible() && opener->isEnabled()
            && (m_goneDialog || !isKeptOut(opener)))
            return opener;
    }
    // The last move into the view.
    qsizetype i = m_moves.size() - 1;
    while (i >= 0 && !(m_moves[i].toPath.contains(id) && !m_moves[i].fromPath.contains(id)))
        --i;
    if (i < 0)
        return nullptr;
    // Where this rule put the keyboard on the way is no opener: where it
    // took the keyboard from is.
    for (qsizetype from = moveTo(m_moves[i].fromPath.value(0), i);
         m_moves[i].byRule && from >= 0 && m_moves[from].byRule; from = moveTo(m_moves[i].fromPath.value(0), i))
        i = from;
    // The opener, else where the keyboard came to it from, and so on; the
    // moves within the view itself (Tab through its fields) are passed.
    constexpr int mostSteps = 4;
    for (int step = 0; step < mostSteps && i >= 0; i = moveTo(m_moves[i].fromPath.value(0), i)) {
        QWidget *opener = m_moves[i].from;
        if (isInside(opener, view) || (!opener && m_moves[i].fromPath.contains(id)))
            continue;
        if (opener && !isParking(opener) && ((step == 0 && m_goneDialog) || !isKeptOut(opener))) {
            if (opener->isVisible() && opener->isEnabled())
                return opener;
            if (awaited && step == 0)
                *awaited = opener;
        }
        ++step;
    }
    return nullptr;
}

QWidget *FocusReturn::placeFor(WidgetId id, const QWidget *view, QWidget *around, QWidget **awaited) const
{
    if (QWidget *opener = openerOf(id, view, awaited))
        return opener;
    for (const QPointer<QWidget> &replacement : m_replacements) {
        if (replacement && replacement->isVisible() && !isInside(replacement, view)) {
            if (takesKeyboard(replacement, view))
                return replacement;
            if (QWidget *first = firstStopIn(replacement, view))
                return first;
        }
    }
    if (!around)
        return nullptr;
    if (QWidget *first = firstControlAround(around, view))
        return first;
    return contentAround(around);
}

void FocusReturn::place(QWidget *target)
{
    if (target && target->window()->focusWidget() != target) {
        m_placing = true;
        target->setFocus(Qt::OtherFocusReason);
        m_placing = false;
    }
    m_placed = target;
}

void FocusReturn::viewGone(WidgetId id, QWidget *view, QWidget *around)
{
    m_replacements.clear();
    auto *layer = qobject_cast<WindowOverlay *>(view);
    m_goneDialog = layer && layer->isModal();
    m_goneId = id;
    m_gone = view;
    m_goneAround = around;
    m_settleTries = 0;
    m_inputEndsWait = false;
    m_awaited = nullptr;
    QWidget *awaited = nullptr;
    QWidget *target = placeFor(id, view, around, &awaited);
    m_awaited = awaited;
    place(target);
    m_waiting = target != nullptr;
    if (m_waiting) {
        m_deadline.setRemainingTime(waitLimit);
        queueSettle();
    }
}

void FocusReturn::queueSettle()
{
    if (m_settleQueued)
        return;
    m_settleQueued = true;
    QMetaObject::invokeMethod(this, &FocusReturn::settle, Qt::QueuedConnection);
}

void FocusReturn::stopWaiting()
{
    m_waiting = false;
    m_awaited = nullptr;
    m_replacements.clear();
}

void FocusReturn::settle()
{
    m_settleQueued = false;
    if (!m_waiting)
        return;
    if (!m_placed || m_placed->window()->focusWidget() != m_placed || m_deadline.hasExpired()) {
        stopWaiting(); // moved since (by the user or by the program), or waited long enough
        return;
    }
    // What was not shown yet at the moment the view went may be now (the
    // view that replaces it, the opener shown or enabled again).
    QWidget *awaited = nullptr;
    if (QWidget *target = placeFor(m_goneId, m_gone, m_goneAround, &awaited))
        place(target);
    m_awaited = awaited;
    m_inputEndsWait = true;
    // Twice at once: widgets put in a shown layout show themselves once the
    // events of their moment are done. Then on the events awaited.
    ++m_settleTries;
    if (m_settleTries == 1)
        queueSettle();
    else if (!m_placed || (!m_awaited && !isParking(m_placed)))
        stopWaiting();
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
        Move move;
        if (old && old->window() == now->window() && !m_placing && !m_moves.isEmpty() && m_moves.constLast().byRule
            && m_moves.constLast().to == old && m_settleQueued && m_settleTries == 0) {
            // The program moves the keyboard on in the moment the rule parked
            // it (a prompt hidden, then the field it opens focused): the
            // move comes from where the rule took it, which opened the view.
            move.from = m_moves.constLast().from;
            move.fromPath = m_moves.constLast().fromPath;
        } else if (old && old->window() == now->window()) {
            move.from = old;
            if (!m_around.isEmpty() && m_around.constFirst().data() == old)
                move.fromPath = m_aroundIds;
            else if (const WidgetId id = existingIdOf(old))
                move.fromPath = {id};
        } else {
            const WidgetId window = existingIdOf(now->window());
            for (qsizetype i = m_moves.size() - 1; i >= 0 && window != 0; --i) {
                if (m_moves[i].toPath.constLast() == window) {
                    move.from = m_moves[i].to;
                    move.fromPath = m_moves[i].toPath;
                    break;
                }
            }
        }
        move.to = now;
        // Qt's own move on from a control disabled while it had the keyboard
        // is no choice of the user's either.
        const bool disabledOld = old && !old->isEnabled() && old->window() == now->window();
        move.byRule = m_placing || disabledOld;
        // Any other move ends the wait: the keyboard is where the user or
        // the program wants it.
        if (!move.byRule)
            stopWaiting();
        m_around.clear();
        m_aroundIds.clear();
        for (QWidget *w = now; w; w = w->parentWidget()) {
            m_around.append(w);
            m_aroundIds.append(idOf(w));
            if (w->isWindow())
                break;
        }
        move.toPath = m_aroundIds;
        constexpr qsizetype mostMoves = 64;
        if (m_moves.size() >= mostMoves)
            m_moves.removeFirst();
        m_moves.append(std::move(move));
        // A control disabled while it has the keyboard hands it to the
        // next stop of Tab, wherever that is: it went as a view goes.
        if (!m_placing && disabledOld)
            viewGone(idOf(old), old, old->parentWidget());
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
    // The outermost of the focused widget's surroundings that went.
    qsizetype gone = -1;
    for (qsizetype i = 0; i < m_around.size(); ++i) {
        if (!m_around[i] || !m_around[i]->isVisible())
            gone = i;
    }
    if (gone < 0) {
        // Taken from a shown control: only a disabled one counts as gone.
        if (m_around.constFirst()->isEnabled())
            return;
        gone = 0;
    }
    QWidget *around = nullptr;
    for (qsizetype i = gone + 1; i < m_around.size() && !around; ++i)
        around = m_around[i];
    if (around)
        viewGone(m_aroundIds[gone], m_around[gone], around);
}
