#include "widgets/FocusReturn.h"

#include "widgets/ScrollAreaFocus.h"
#include "widgets/WindowOverlay.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

const char *const keptOutProperty = "focusReturnKeptOut";

// How long a parked keyboard waits for the replacing view's controls.
constexpr int settleInterval = 150;
constexpr int settleTries = 20;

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
    disconnect(qApp, &QApplication::focusChanged, this, &FocusReturn::focusChanged);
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

bool FocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShowToParent:
        if (watched->isWidgetType())
            viewShown(static_cast<QWidget *>(watched));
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
                viewGone(view, view, view->parentWidget());
        }
        break;
    default:
        break;
    }
    return false;
}

void FocusReturn::viewShown(QWidget *view)
{
    // Shown as a view went: it takes that view's place.
    constexpr qsizetype mostReplacements = 64;
    if (m_settleQueued && m_replacements.size() < mostReplacements && !view->isWindow() && view->isVisible()
        && !isInside(view, m_gone))
        m_replacements.append(view);
}

qsizetype FocusReturn::moveTo(const QWidget *address, qsizetype before) const
{
    for (qsizetype i = before - 1; i >= 0; --i) {
        if (!m_moves[i].toPath.isEmpty() && m_moves[i].toPath.constFirst() == address)
            return i;
    }
    return -1;
}

QWidget *FocusReturn::openerOf(const QWidget *address, const QWidget *view, bool *waiting) const
{
    // The last move into the view.
    qsizetype i = m_moves.size() - 1;
    while (i >= 0 && !(m_moves[i].toPath.contains(address) && !m_moves[i].fromPath.contains(address)))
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
        if (isInside(opener, view) || (!opener && m_moves[i].fromPath.contains(address)))
            continue;
        if (opener && !isParking(opener) && ((step == 0 && m_goneDialog) || !isKeptOut(opener))) {
            if (opener->isVisible() && opener->isEnabled())
                return opener;
            if (waiting && step == 0)
                *waiting = true;
        }
        ++step;
    }
    return nullptr;
}

QWidget *FocusReturn::placeFor(const QWidget *address, const QWidget *view, QWidget *around, bool *waiting) const
{
    if (QWidget *opener = openerOf(address, view, waiting))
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

void FocusReturn::viewGone(const QWidget *address, QWidget *view, QWidget *around)
{
    m_replacements.clear();
    auto *layer = qobject_cast<WindowOverlay *>(view);
    m_goneDialog = layer && layer->isModal();
    m_goneAddress = address;
    m_gone = view;
    m_goneAround = around;
    m_settleTries = 0;
    QWidget *target = placeFor(address, view, around);
    place(target);
    if (target && !m_settleQueued) {
        m_settleQueued = true;
        QMetaObject::invokeMethod(this, &FocusReturn::settle, Qt::QueuedConnection);
    }
}

void FocusReturn::settle()
{
    m_settleQueued = false;
    if (!m_placed || m_placed->window()->focusWidget() != m_placed) {
        m_replacements.clear();
        return; // moved since: by the user or by the program
    }
    // What was not shown yet at the moment the view went may be now (the
    // view that replaces it, the opener shown or enabled again).
    bool waiting = false;
    if (QWidget *target = placeFor(m_goneAddress, m_gone, m_goneAround, &waiting))
        place(target);
    // Twice at once: widgets put in a shown layout show themselves once the
    // events of their moment are done. Then now and then for a while.
    ++m_settleTries;
    if (m_settleTries == 1) {
        m_settleQueued = true;
        QMetaObject::invokeMethod(this, &FocusReturn::settle, Qt::QueuedConnection);
    } else if ((waiting || isParking(m_placed)) && m_settleTries < settleTries) {
        m_settleQueued = true;
        QTimer::singleShot(settleInterval, this, &FocusReturn::settle);
    } else {
        m_replacements.clear();
    }
}

void FocusReturn::focusChanged(QWidget *old, QWidget *now)
{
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
            if (!m_aroundAddresses.isEmpty() && m_aroundAddresses.constFirst() == old)
                move.fromPath = m_aroundAddresses;
            else
                move.fromPath = {old};
        } else {
            for (qsizetype i = m_moves.size() - 1; i >= 0; --i) {
                if (m_moves[i].toPath.constLast() == now->window()) {
                    move.from = m_moves[i].to;
                    move.fromPath = m_moves[i].toPath;
                    break;
                }
            }
        }
        move.to = now;
        // Qt's own move on from a control disabled while it had the keyboard
        // is no choice of the user's either.
        move.byRule = m_placing || (old && !old->isEnabled() && old->window() == now->window());
        m_around.clear();
        m_aroundAddresses.clear();
        for (QWidget *w = now; w; w = w->parentWidget()) {
            m_around.append(w);
            m_aroundAddresses.append(w);
            if (w->isWindow())
                break;
        }
        move.toPath = m_aroundAddresses;
        constexpr qsizetype mostMoves = 64;
        if (m_moves.size() >= mostMoves)
            m_moves.removeFirst();
        m_moves.append(std::move(move));
        // A control disabled while it has the keyboard hands it to the
        // next stop of Tab, wherever that is: it went as a view goes.
        if (old && !m_placing && !old->isEnabled() && old->window() == now->window())
            viewGone(old, old, old->parentWidget());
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
        viewGone(m_aroundAddresses[gone], m_around[gone], around);
}
