/*
 * Draws the drop-down button and drives its list, a DropdownOverlay made on the window each time
 * the list opens and deleted after it rolls up. A property animation on "progress" runs from 0 to
 * 1 when opening and back to 0 when closing. setProgress hands each step to the overlay and
 * repaints the turning arrow. m_open and m_closing stop a roll-up from starting twice and block a
 * choice while the list closes; finishClose ends each roll-up. showContent replaces the button's
 * content with the chosen entry's widget.
 */
#include "widgets/CustomDropdown.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/AppStyle.h"

#include "widgets/DropdownOverlay.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

namespace {
// The ease-in-out curve: cubic Bezier (0.42, 0), (0.58, 1).
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // addCubicBezierSegment takes the two control points and the end point, and the curve starts
    // at (0, 0).
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}
} // namespace

CustomDropdown::CustomDropdown(const QString &hint, OnSelected onSelected, QList<DropdownItem> items,
                               DropdownStyle listStyle, DropdownButtonStyle buttonStyle, DropdownIcon icon,
                               QWidget *parent)
    : QWidget(parent)
    , m_hint(hint)
    , m_onSelected(std::move(onSelected))
    , m_items(std::move(items))
    , m_listStyle(listStyle)
    , m_buttonStyle(buttonStyle)
    , m_icon(std::move(icon))
    , m_row(new QHBoxLayout(this))
    , m_iconSlot(new QWidget(this))
    , m_animation(new QPropertyAnimation(this, "progress", this))
{
    AccessibleWidgets::install();
    setAccessibleName(m_hint); // until the page names it by its label
    setFixedSize(m_buttonStyle.width, m_buttonStyle.height);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFont(WidgetStyle::inter(14, QFont::Medium));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_buttonStyle.primaryColor);
    setPalette(palette);

    m_animation->setDuration(200);
    m_animation->setEasingCurve(easeInOut());

    m_iconSlot->setFixedSize(m_icon.size, m_icon.size);
    // The icon slot, like the content, lets the mouse through, so every click reaches the button
    // itself.
    m_iconSlot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->setContentsMargins(12, 0, 4, 0);
    m_row->setSpacing(4);

    auto *hintLabel = new QLabel(m_hint);
    hintLabel->setObjectName(QStringLiteral("dropdownHint"));
    showContent(hintLabel);
}

CustomDropdown::~CustomDropdown()
{
    // The list lives on the window, not on this control: take it along.
    delete m_overlay.data();
}

QSize CustomDropdown::sizeHint() const
{
    return {m_buttonStyle.width, m_buttonStyle.height};
}

void CustomDropdown::showContent(QWidget *content)
{
    // takeAt hands back the layout items. Deleting them frees only the wrappers, not the widgets,
    // so the icon slot survives and is laid out again below.
    while (QLayoutItem *item = m_row->takeAt(0))
        delete item;
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    content->setParent(this);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    const Qt::Alignment vertical = Qt::AlignVCenter;
    // Each case places the content and the icon slot in the row, with stretches deciding where the
    // free space goes.
    switch (m_buttonStyle.mainAxisAlignment) {
    case MainAxisAlignment::Start:
        m_row->addWidget(content, 0, vertical);
        m_row->addWidget(m_iconSlot, 0, vertical);
        m_row->addStretch(1);
        break;
    case MainAxisAlignment::End:
        m_row->addStretch(1);
        m_row->addWidget(content, 0, vertical);
        m_row->addWidget(m_iconSlot, 0, vertical);
        break;
    case MainAxisAlignment::Center:
        m_row->addStretch(1);
        m_row->addWidget(content, 0, vertical);
        m_row->addWidget(m_iconSlot, 0, vertical);
        m_row->addStretch(1);
        break;
    case MainAxisAlignment::SpaceAround:
    case MainAxisAlignment::SpaceEvenly:
        m_row->addStretch(1);
        m_row->addWidget(content, 0, vertical);
        // SpaceAround puts twice the outer stretch between content and icon (1:2:1), while
        // SpaceEvenly spreads the space 1:1:1.
        m_row->addStretch(m_buttonStyle.mainAxisAlignment == MainAxisAlignment::SpaceAround ? 2 : 1);
        m_row->addWidget(m_iconSlot, 0, vertical);
        m_row->addStretch(1);
        break;
    case MainAxisAlignment::SpaceBetween:
        // SpaceBetween stretches the content itself, which pushes the icon to the right edge.
        m_row->addWidget(content, 1, vertical);
        m_row->addWidget(m_iconSlot, 0, vertical);
        break;
    }
    content->show();
    update();
}

void CustomDropdown::toggleDropdown(bool close)
{
    if (m_open || close) {
        // This return also covers a close request on a list that is already closed.
        if (!m_open || m_closing)
            return; // already closed, or already rolling up
        m_closing = true;
        // The keyboard goes back to the button at once, not after the roll-up.
        if (m_overlay) {
            QWidget *focus = QApplication::focusWidget();
            // Focus counts as in the list when nothing has focus, or when the overlay or one of
            // its children has it. Only then does the button take it back.
            const bool inList = !focus || focus == m_overlay || m_overlay->isAncestorOf(focus);
            // Rolling up, the list takes no Tab either: the keyboard leaves
            // the button for the page.
            m_overlay->setModal(false);
            // A hidden button is left without focus.
            if (inList && isVisible())
                setFocus(Qt::OtherFocusReason);
        }
        m_animation->stop();
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(0.0);
        // The roll-up lasts in proportion to how far the list had unrolled: half open (0.5) closes
        // in 100 ms.
        m_animation->setDuration(int(200 * m_progress));
        // Earlier finished links are dropped first so finishClose is never connected twice. The
        // single-shot link removes itself once it fires.
        disconnect(m_animation, &QAbstractAnimation::finished, this, nullptr);
        connect(m_animation, &QAbstractAnimation::finished, this, &CustomDropdown::finishClose,
                Qt::SingleShotConnection);
        // At progress 0 there is nothing to animate, so the list is torn down at once.
        if (m_animation->duration() == 0)
            finishClose();
        else
            m_animation->start();
        return;
    }

    // A new overlay is made on each opening and given the current choice.
    auto *overlay = new DropdownOverlay(m_items, m_listStyle, this, m_selectedIndex);
    m_overlay = overlay;
    // A press outside, Escape, or losing the anchor all roll the list up without a choice.
    connect(overlay, &WindowOverlay::barrierPressed, this, [this] { toggleDropdown(true); });
    connect(overlay, &WindowOverlay::escapePressed, this, [this] { toggleDropdown(true); });
    connect(overlay, &DropdownOverlay::anchorLost, this, [this] { toggleDropdown(true); });
    connect(overlay, &DropdownOverlay::rowClicked, this, &CustomDropdown::choose);
    overlay->showOver(window());
    overlay->place();
    m_open = true;
    m_closing = false;
    update();
    // A roll-up that ended at once never ran the animation, so its single-shot link to finishClose
    // is still connected. Removing it stops this opening's own finish from closing the list.
    disconnect(m_animation, &QAbstractAnimation::finished, this, nullptr);
    m_animation->stop();
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(1.0);
    // Opening always takes the full 200 ms.
    m_animation->setDuration(200);
    m_animation->start();
}

void CustomDropdown::finishClose()
{
    if (m_overlay) {
        // The overlay is hidden at once and deleted later from the event loop.
        m_overlay->hide();
        m_overlay->deleteLater();
    }
    m_overlay = nullptr;
    m_open = false;
    m_closing = false;
    // Going through setProgress returns the arrow to 0 degrees as well.
    setProgress(0);
    update();
}

void CustomDropdown::choose(int index)
{
    // Clicks are ignored while rolling up, so a second click cannot change the choice made by the
    // first.
    if (index < 0 || index >= m_items.size() || m_closing)
        return;
    m_selectedIndex = index;
    showContent(m_items[index].makeChild());
    AccessibleWidgets::valueChanged(this, m_items[index].text());
    const QVariant value = m_items[index].value();
    // The callback may delete this dropdown. The guarded pointer then turns null and the roll-up
    // is skipped.
    QPointer<CustomDropdown> self(this);
    if (m_onSelected)
        m_onSelected(value, index);
    if (self)
        toggleDropdown();
}

void CustomDropdown::setProgress(qreal progress)
{
    m_progress = progress;
    if (m_overlay)
        m_overlay->setProgress(progress);
    update();
}

QRectF CustomDropdown::bodyRect() const
{
    // Half-pixel insets put the antialiased edges on pixel centres, and an elevated button gives
    // up one more at the bottom for its shadow. A 170 x 40 elevated button spans (0.5, 0.5) to
    // (169.5, 38.5).
    return QRectF(rect()).adjusted(0.5, 0.5, -0.5, m_buttonStyle.elevation > 0 ? -1.5 : -0.5);
}

void CustomDropdown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = bodyRect();
    constexpr qreal radius = 4;
    painter.setPen(Qt::NoPen);
    if (m_buttonStyle.elevation > 0) {
        painter.setBrush(QColor(0, 0, 0, 22));
        // The shadow is the body shifted down by 1, drawn in black at alpha 22.
        painter.drawRoundedRect(body.translated(0, 1), radius, radius);
    }
    painter.setBrush(m_buttonStyle.backgroundColor);
    painter.drawRoundedRect(body, radius, radius);
    // Outline: transparent, 1 wide. Hover and press tint the button with the
    // foreground colour.
    const int tint = m_pressed ? 30 : (underMouse() || hasFocus() ? 12 : 0);
    if (tint > 0) {
        QColor overlay = m_buttonStyle.primaryColor;
        overlay.setAlpha(tint);
        painter.setBrush(overlay);
        painter.drawRoundedRect(body, radius, radius);
    }
    if (AppStyle::showsFocusMark(this))
        AppStyle::paintFocusMark(painter, body, radius);

    // The icon, turned by the arrow rotation.
    const QRectF slot = QRectF(m_iconSlot->geometry());
    painter.save();
    painter.translate(slot.center());
    // The turn is made around the slot's centre, so progress 0.5 gives 90 degrees.
    painter.rotate(arrowRotation());
    painter.translate(-slot.center());
    if (!m_icon.icon.isNull()) {
        m_icon.icon.paint(&painter, slot.toRect());
    } else {
        // The drop-down arrow: a triangle in a 24-unit box.
        const qreal unit = slot.width() / 24.0;
        QPainterPath arrow;
        arrow.moveTo(slot.left() + 7 * unit, slot.top() + 10 * unit);
        arrow.lineTo(slot.left() + 12 * unit, slot.top() + 15 * unit);
        arrow.lineTo(slot.left() + 17 * unit, slot.top() + 10 * unit);
        arrow.closeSubpath();
        painter.setBrush(m_icon.color);
        painter.drawPath(arrow);
    }
    painter.restore();
}

void CustomDropdown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    // The event is accepted even for other buttons, so the press does not pass to the parent.
    event->accept();
}

void CustomDropdown::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    // The list opens only when the press began here and the release is inside, so dragging off the
    // button cancels.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggleDropdown();
    event->accept();
}

void CustomDropdown::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        toggleDropdown();
        event->accept();
        return;
    case Qt::Key_Escape:
        // On a closed button, Escape falls through to QWidget, which ignores it, so the parent
        // gets the key.
        if (m_open) {
            toggleDropdown(true);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CustomDropdown::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The list follows the button: back on screen with it.
    if (m_overlay && m_open) {
        m_overlay->showOver(window());
        m_overlay->place();
    }
}

void CustomDropdown::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The overlay is only hidden: m_open stays set, so showEvent can bring the list back.
    if (m_overlay)
        m_overlay->hide();
}
