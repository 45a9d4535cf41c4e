/*
 * A modal overlay that lays out a white panel at the bottom of its own area, with a height that is
 * a fraction of the area's height, and that finishes exactly once. The panel holds the drag handle
 * and the content. The handle's mouse events reach eventFilter, which turns vertical drags into
 * changes of m_fraction, and layoutPanel() turns m_fraction into geometry. Closing goes through
 * dismiss(), which either lets the root Navigator remove the route or hides and deletes the sheet
 * itself. finish() guards the finished signal with m_finished, so dismiss, hideEvent and the
 * destructor together emit it once.
 */
#include "widgets/BottomSheet.h"

#include "global/AliveGuard.h"
#include "widgets/Navigator.h"
#include "widgets/WidgetStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Lets the panel take the clicks that its content leaves (they close the
// sheet) without passing them on to the dimmed layer.
class SheetPanel : public QWidget
{
public:
    SheetPanel(QWidget *parent, std::function<void()> onTap)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Taking the press keeps it from reaching the overlay beneath; only a left press can
        // become a tap.
        event->accept();
        m_pressed = event->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // A tap needs a left press and a release inside the panel; dragging off the panel before
        // letting go cancels it.
        const bool tap = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (tap && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace

BottomSheet::BottomSheet(QWidget *content, QWidget *parent)
    : WindowOverlay(parent)
    , m_panel(new SheetPanel(this, [this] { dismiss(); }))
    , m_handle(new QWidget(m_panel))
    , m_content(content)
{
    setModal(true);
    setBarrierColor(WidgetStyle::barrier());
    m_panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    m_handle->setCursor(Qt::SizeVerCursor);
    m_handle->setFixedHeight(handleHeight);
    // Drags on the handle are handled in eventFilter below.
    m_handle->installEventFilter(this);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_handle);
    // Without content the panel holds only the handle.
    if (content)
        layout->addWidget(content, 1);
    connect(this, &WindowOverlay::barrierPressed, this, [this] { dismiss(); });
    connect(this, &WindowOverlay::escapePressed, this, [this] { dismiss(); });
    connect(this, &WindowOverlay::windowResized, this, &BottomSheet::layoutPanel);
}

BottomSheet::~BottomSheet()
{
    // Removes the filter here, so the handle, which is deleted later with the other children, no
    // longer sends its events to this sheet while it is being destroyed.
    m_handle->removeEventFilter(this);
    // Whoever waits for the sheet hears of its end, however it went.
    finish(m_result);
}

void BottomSheet::setFractions(qreal initial, qreal maximum)
{
    m_initial = initial;
    // The maximum is never below the opening height: setFractions(0.8, 0.5) gives 0.8 for both,
    // and the panel cannot be pulled higher.
    m_max = std::max(initial, maximum);
    m_fraction = initial;
    layoutPanel();
}

void BottomSheet::setMaxWidth(int width)
{
    m_maxWidth = width;
    layoutPanel();
}

void BottomSheet::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void BottomSheet::open(QWidget *context)
{
    Navigator *navigator = Navigator::root();
    QWidget *window = context ? context->window() : nullptr;
    // The sheet becomes a navigator route when there is no context window or the context is in the
    // navigator host's window; any other window gets a plain overlay.
    if (navigator && navigator->host() && (!window || window == navigator->host()->window())) {
        showOver(navigator->host()->window());
        m_inNavigator = true;
        navigator->pushDialog(this);
    } else {
        showOver(window);
    }
    // Runs after showOver(), because the panel's size comes from the overlay's size over its
    // window.
    layoutPanel();
}

void BottomSheet::dismiss(const QVariant &result)
{
    // Only the first call counts: a later dismiss cannot change the result.
    if (m_finished)
        return;
    m_result = result;
    Navigator *navigator = Navigator::root();
    // A true return means the navigator took the route and finishes it through hideEvent;
    // otherwise the sheet closes itself.
    if (m_inNavigator && navigator && navigator->removeRoute(this, result))
        return; // the navigator hides and deletes the sheet (see hideEvent)
    finish(result);
    hide();
    deleteLater();
}

void BottomSheet::finish(const QVariant &result)
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(result);
}

void BottomSheet::hideEvent(QHideEvent *event)
{
    WindowOverlay::hideEvent(event);
    // Also when the navigator removed the sheet (pop): the result set by
    // dismiss(), none otherwise. (A page pushed over the sheet hides it too,
    // without removing it.)
    if (AliveGuard::isRemoved(this))
        finish(m_result);
}

int BottomSheet::expandBy(int pixels)
{
    const int available = height();
    // Before the sheet has a height nothing can be used, so every pixel is handed back.
    if (available <= 0)
        return pixels;
    // Height 800, fraction 0.75, maximum 0.9, pixels 200: wanted is 1.0, clamped to 0.9, used is
    // round(0.15 × 800) = 120, and 80 is returned.
    const qreal wanted = m_fraction + qreal(pixels) / available;
    const qreal clamped = std::clamp(wanted, m_initial, m_max);
    const int used = qRound((clamped - m_fraction) * available);
    // Already at a limit: the caller keeps the whole amount, for instance to scroll its content.
    if (used == 0)
        return pixels;
    m_fraction = clamped;
    layoutPanel();
    return pixels - used;
}

QRect BottomSheet::panelGeometry() const
{
    return m_panel->geometry();
}

void BottomSheet::layoutPanel()
{
    const QSize area = size();
    const int width = std::min(area.width(), m_maxWidth);
    // At least 120 px even in a short window; 800 px at 0.75 gives a 600 px panel whose top is at
    // y = 200.
    const int height = std::max(120, qRound(area.height() * m_fraction));
    // Centred across: a 1000 px wide area with a 760 px limit puts the panel at x = 120.
    m_panel->setGeometry((area.width() - width) / 2, area.height() - height, width, height);
    update();
}

void BottomSheet::resizeEvent(QResizeEvent *event)
{
    WindowOverlay::resizeEvent(event);
    layoutPanel();
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_handle) {
        // Only the mouse events below are QMouseEvents (the handle gets
        // polish, paint and other events too).
        const auto mouse = [event] { return static_cast<QMouseEvent *>(event); };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A start y of -1 means no drag is running; moves and releases do nothing until a
            // press sets it.
            m_dragStartY = qRound(mouse()->globalPosition().y());
            m_dragStartFraction = m_fraction;
            return true;
        case QEvent::MouseMove:
            if (m_dragStartY >= 0 && height() > 0) {
                // Upward movement is positive, as a share of the sheet's height: 80 px up on an
                // 800 px sheet adds 0.1.
                const qreal moved = (m_dragStartY - mouse()->globalPosition().y()) / height();
                // Below the opening height the panel follows the pointer down,
                // so that letting go there can close it.
                m_fraction = std::clamp(m_dragStartFraction + moved, 0.2, m_max);
                layoutPanel();
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (m_dragStartY >= 0) {
                m_dragStartY = -1;
                // With an opening height of 0.75, letting go at 0.5 closes the sheet, at 0.6 it
                // springs back to 0.75, and anything above 0.75 stays where it is.
                if (m_fraction < m_initial - 0.2) {
                    dismiss();
                } else if (m_fraction < m_initial) {
                    m_fraction = m_initial;
                    layoutPanel();
                }
            }
            // Every handle mouse event is taken here and not passed on to the handle widget.
            return true;
        default:
            break;
        }
    }
    return WindowOverlay::eventFilter(watched, event);
}

void BottomSheet::paintEvent(QPaintEvent *event)
{
    WindowOverlay::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The panel widget paints nothing itself; its white rounded shape is painted here, over the
    // barrier that the base class has just drawn.
    const QRectF panel = QRectF(m_panel->geometry());
    painter.drawRoundedRect(panel, m_radius, m_radius);
    // The handle: a short grey bar.
    painter.setBrush(QColor(0xC4, 0xC4, 0xC4));
    // A 40 × 5 px bar centred 8 px below the panel's top, inside the 22 px handle.
    const QRectF bar(panel.center().x() - 20, panel.top() + 8, 40, 5);
    painter.drawRoundedRect(bar, 2.5, 2.5);
}
