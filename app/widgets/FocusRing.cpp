#include "widgets/FocusRing.h"

#include "widgets/AppStyle.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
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

// Moves the one ring to the control that has the focus, and keeps it over
// the control's frame as the frame changes size or gets new children.
class FocusRingTracker : public QObject
{
public:
    explicit FocusRingTracker(QObject *parent)
        : QObject(parent)
    {
    }

    void follow(QWidget *control)
    {
        if (m_frame)
            m_frame->removeEventFilter(this);
        m_frame = nullptr;
        if (!control || !FocusRing::covers(control)) {
            if (m_ring) {
                m_ring->m_control = nullptr;
                m_ring->hide();
            }
            return;
        }
        QWidget *frame = control;
        if (auto *named = qobject_cast<QWidget *>(control->property(frameProperty).value<QObject *>());
            named && (named == control || named->isAncestorOf(control)))
            frame = named;
        const QVariant radius = control->property(radiusProperty);
        if (!m_ring)
            m_ring = new FocusRing(frame);
        else if (m_ring->parentWidget() != frame)
            m_ring->setParent(frame);
        m_ring->m_control = control;
        m_ring->m_radius = radius.isValid() ? radius.toReal() : FocusRing::defaultRadius;
        m_frame = frame;
        m_ring->setGeometry(frame->rect());
        m_ring->raise();
        m_ring->show();
        m_ring->update();
        frame->installEventFilter(this);
    }

    void refresh()
    {
        if (m_ring && m_ring->isVisible())
            m_ring->update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frame && m_ring) {
            if (event->type() == QEvent::Resize)
                m_ring->setGeometry(m_frame->rect());
            else if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child() != m_ring
                     && static_cast<QChildEvent *>(event)->child()->isWidgetType())
                m_ring->raise(); // stays above what the frame gets later
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<FocusRing> m_ring;
    QPointer<QWidget> m_frame;
};

namespace {

FocusRingTracker *tracker = nullptr;

} // namespace

FocusRing::FocusRing(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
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

void FocusRing::paintEvent(QPaintEvent *)
{
    if (!m_control || !AppStyle::showsFocusMark(m_control))
        return;
    QPainter painter(this);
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
