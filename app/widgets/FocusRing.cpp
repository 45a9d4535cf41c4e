#include "widgets/FocusRing.h"

#include "widgets/AppStyle.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

const char *const frameProperty = "focusRingFrame";
const char *const radiusProperty = "focusRingRadius";

} // namespace

// Moves the one ring to the control that has the focus; the frame (Qt's
// QFocusFrame) follows the box it marks from then on.
class FocusRingTracker : public QObject
{
public:
    explicit FocusRingTracker(QObject *parent)
        : QObject(parent)
    {
    }

    void follow(QWidget *control)
    {
        if (!control || !FocusRing::covers(control) || control->isWindow()) {
            if (m_ring) {
                m_ring->m_control = nullptr;
                m_ring->setWidget(nullptr);
            }
            return;
        }
        QWidget *frame = control;
        if (auto *named = qobject_cast<QWidget *>(control->property(frameProperty).value<QObject *>());
            named && (named == control || named->isAncestorOf(control)) && !named->isWindow())
            frame = named;
        const QVariant radius = control->property(radiusProperty);
        if (!m_ring)
            m_ring = new FocusRing;
        m_ring->m_control = control;
        m_ring->m_radius = radius.isValid() ? radius.toReal() : FocusRing::defaultRadius;
        m_ring->setWidget(frame);
        m_ring->update();
    }

    void refresh()
    {
        if (m_ring && m_ring->isVisible())
            m_ring->update();
    }

private:
    QPointer<FocusRing> m_ring;
};

namespace {

FocusRingTracker *tracker = nullptr;

} // namespace

FocusRing::FocusRing(QWidget *parent)
    : QFocusFrame(parent)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_NoSystemBackground);
}

void FocusRing::install()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || tracker)
        return;
    tracker = new FocusRingTracker(app);
    QObject::connect(app, &QApplication::focusChanged, tracker, [](QWidget *, QWidget *now) { tracker->follow(now); });
    QObject::connect(app, &QObject::destroyed, [] { tracker = nullptr; });
}

void FocusRing::setFrame(QWidget *control, QWidget *frame, qreal radius)
{
    control->setProperty(frameProperty, QVariant::fromValue(static_cast<QObject *>(frame)));
    control->setProperty(radiusProperty, radius);
}

bool FocusRing::covers(const QWidget *widget)
{
    if (!widget)
        return false;
    if (widget->property(frameProperty).isValid())
        return true;
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
           || qobject_cast<const QPushButton *>(widget) || qobject_cast<const QToolButton *>(widget);
}

void FocusRing::refresh()
{
    if (tracker)
        tracker->refresh();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    const bool taken = QFocusFrame::eventFilter(watched, event);
    // Qt hides the frame of a box that lies outside the view when the frame
    // is set (a field below the fold, a drawer still sliding in) and moves it
    // along as the box or its parents move, but never shows it again: shown
    // here once it is in the view.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isHidden() && widget()
        && widget()->isVisible() && parentWidget() && parentWidget()->rect().intersects(geometry()))
        show();
    return taken;
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QWidget *frame = widget();
    if (!frame || !m_control || !AppStyle::showsFocusMark(m_control))
        return;
    QPainter painter(this);
    // Only over the part of the box that its views show: the ring lies in
    // the nearest scrolling view (or the window), above the neighbours.
    QRect shown(frame->mapTo(window(), QPoint(0, 0)), frame->size());
    for (QWidget *w = frame->parentWidget(); w && w != parentWidget(); w = w->parentWidget())
        shown &= QRect(w->mapTo(window(), QPoint(0, 0)), w->size());
    painter.setClipRect(shown.translated(-mapTo(window(), QPoint(0, 0))));
    const QRectF area(rect());
    const qreal radius = qMin(m_radius, area.height() / 2);
    AppStyle::paintFocusMark(painter, area, radius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = 2.75;
    painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), qMax<qreal>(0, radius - inset + 1),
                            qMax<qreal>(0, radius - inset + 1));
}
