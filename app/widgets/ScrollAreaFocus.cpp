/*
 * Decides, for each scrolling view it is attached to, whether Tab stops on the view, and draws a
 * focus mark over the view when it does. The child widget filters its area's events. A focus-in
 * from Tab or Backtab is handed on by sending that key to the area again through passOn().
 * Otherwise the child covers the area and stays shown until focus-out. isTabStop() uses
 * appliesTo() and hasFocusableContent(), so the tab-order helpers agree with the filter.
 */
#include "widgets/ScrollAreaFocus.h"

#include "widgets/AppStyle.h"
#include "widgets/TabOrder.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace {
// A dynamic property, so excluding a view needs no subclass; appliesTo() reads it back.
const char *const excludedProperty = "scrollAreaFocusExcluded";
} // namespace

void ScrollAreaFocus::exclude(QAbstractScrollArea *area)
{
    area->setProperty(excludedProperty, true);
}

bool ScrollAreaFocus::appliesTo(const QWidget *widget)
{
    // Item views, text edits and graphics views are always left out, even when not excluded.
    return qobject_cast<const QAbstractScrollArea *>(widget) && !widget->property(excludedProperty).toBool()
        && !qobject_cast<const QAbstractItemView *>(widget)
        && !qobject_cast<const QTextEdit *>(widget) && !qobject_cast<const QPlainTextEdit *>(widget)
        && !qobject_cast<const QGraphicsView *>(widget);
}

void ScrollAreaFocus::attach(QAbstractScrollArea *area)
{
    // At most one per area: a direct child already there means the rule is on.
    if (!area || area->findChild<ScrollAreaFocus *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // The area owns it as a child, so it goes with the area.
    new ScrollAreaFocus(area);
}

bool ScrollAreaFocus::hasFocusableContent(const QAbstractScrollArea *area)
{
    const QList<QWidget *> content = area->viewport()->findChildren<QWidget *>();
    for (const QWidget *w : content) {
        // findChildren searches all of the content, not just direct children; only controls
        // visible with the area and taking Tab count.
        if (w->isVisibleTo(area) && isTabStop(w))
            return true;
    }
    return false;
}

ScrollAreaFocus::ScrollAreaFocus(QAbstractScrollArea *area)
    : QWidget(area)
    , m_area(area)
{
    setObjectName(QStringLiteral("scrollAreaFocusMark"));
    // A layer over the view that only draws: shown while the view has the
    // focus (a layer over a view that scrolls costs its fast scrolling).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    area->installEventFilter(this);
}

bool ScrollAreaFocus::passOn(bool forward)
{
    // A view with nothing to scroll never stops Tab, even without controls; a view that scrolls
    // stops only when its content has none.
    const bool scrolls = m_area->verticalScrollBar()->maximum() > 0 || m_area->horizontalScrollBar()->maximum() > 0;
    // m_passing stops recursion, since the key sent below may give the area the focus by Tab
    // again.
    if (m_passing || (scrolls && !hasFocusableContent(m_area)))
        return false;
    // The way Tab itself goes, through the area's own traversal (which
    // scrolls to the control) and whatever keeps the keyboard above it (a
    // dialog, the home screen's order).
    m_passing = true;
    QKeyEvent key(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    // Sent synchronously, so the flag covers the whole traversal.
    QCoreApplication::sendEvent(m_area, &key);
    m_passing = false;
    // True only if the focus really left; otherwise the area keeps it and shows the mark.
    return !m_area->hasFocus();
}

bool ScrollAreaFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            && passOn(reason == Qt::TabFocusReason))
            return true;
        // Covers the whole area, frame included, raised over the viewport so the mark draws on top
        // of the content.
        setGeometry(m_area->rect());
        raise();
        show();
        update();
        break;
    }
    case QEvent::FocusOut:
        hide();
        break;
    case QEvent::Resize:
        setGeometry(m_area->rect());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ScrollAreaFocus::paintEvent(QPaintEvent *)
{
    // AppStyle decides whether this focus earns a mark; otherwise the layer shows but paints
    // nothing.
    if (!AppStyle::showsFocusMark(m_area))
        return;
    QPainter painter(this);
    AppStyle::paintFocusMark(painter, QRectF(rect()), 4);
}
