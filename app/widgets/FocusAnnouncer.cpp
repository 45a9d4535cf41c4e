/*
 * Announces the focused widget again when focus moves on during another widget's FocusIn, so
 * screen readers end on the final control.
 */
#include "widgets/FocusAnnouncer.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

void FocusAnnouncer::install()
{
    // One filter per process; later calls, or calls made before a QApplication exists, do nothing.
    static FocusAnnouncer *installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new FocusAnnouncer(qApp);
    qApp->installEventFilter(installed);
}

bool FocusAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // A second FocusIn in the same turn of the event loop means the first widget passed the
    // keyboard on.
    const bool passedOn = m_entering && m_entering != widget;
    if (!m_entering) {
        // Over once the event loop runs again.
        QMetaObject::invokeMethod(
            this, [this] { m_entering = nullptr; }, Qt::QueuedConnection);
    }
    m_entering = widget;
    if (passedOn && !m_scheduled && QAccessible::isActive()) {
        m_scheduled = true;
        // Queued so it runs after Qt's own focus notices; m_scheduled keeps it to one announcement
        // per burst.
        QMetaObject::invokeMethod(this, &FocusAnnouncer::announce, Qt::QueuedConnection);
    }
    return false;
}

void FocusAnnouncer::announce()
{
    m_scheduled = false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible() || !QAccessible::isActive())
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focus);
    if (!face)
        return;
    QAccessibleEvent event(focus, QAccessible::Focus);
    // A table or list tells of its current item.
    if (QAccessibleInterface *child = face->focusChild(); child && child != face) {
        const int index = face->indexOfChild(child);
        if (index >= 0)
            event.setChild(index);
    }
    QAccessible::updateAccessibility(&event);
}
