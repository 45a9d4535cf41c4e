/*
 * A custom-painted button. paintEvent draws its body, its shadow, the hover and press tints and
 * the focus ring. A child widget, usually a centred white QLabel, sits inside the padded body and
 * takes no mouse. The button is enabled exactly when an onPressed callback is set; BusyPresses
 * adds a busy state, and isOn() combines the two to pick the cursor, the label colour and the
 * painting. Clicks, including Return and Enter through animateClick, run the callback from the
 * clicked signal.
 */
#include "widgets/ElevatedButton.h"

#include "widgets/AppStyle.h"
#include "widgets/BusyPresses.h"
#include "widgets/WidgetStyle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

ElevatedButton::ElevatedButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_background(WidgetStyle::primary())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The button starts disabled and stays so until setOnPressed gives it a callback.
    setEnabled(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed) {
            // The callback may delete this button (closing its dialog): keep
            // a copy so that the function object outlives the call.
            const auto onPressed = m_onPressed;
            onPressed();
        }
    });
}

ElevatedButton::ElevatedButton(const QString &label, std::function<void()> onPressed, QWidget *parent)
    : ElevatedButton(parent)
{
    setChild(makeLabel(label, WidgetStyle::inter(14, QFont::Medium)));
    setOnPressed(std::move(onPressed));
}

QLabel *ElevatedButton::makeLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // Inside a button a child would draw with the button's text role.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

void ElevatedButton::setChild(QWidget *child)
{
    // Setting the same child again does nothing. An old child is hidden at once and deleted later;
    // a new one is reparented, so the button owns it.
    if (m_child == child)
        return;
    if (m_child) {
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    if (child) {
        child->setParent(this);
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->show();
        if (auto *label = qobject_cast<QLabel *>(child))
            setText(label->text()); // accessible name and tests
    }
    // The colour comes first, then the place in the body, then the geometry change for layouts.
    updateLabelColour();
    layoutChild();
    updateGeometry();
    update();
}

QString ElevatedButton::labelText() const
{
    if (auto *label = qobject_cast<QLabel *>(m_child.data()))
        return label->text();
    return {};
}

void ElevatedButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    // A null callback disables the button, so clicked cannot fire without something to call.
    setEnabled(bool(m_onPressed));
}

void ElevatedButton::setBackground(const QColor &color)
{
    m_background = color;
    update();
}

void ElevatedButton::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void ElevatedButton::setPadding(const QMargins &padding)
{
    m_padding = padding;
    layoutChild();
    updateGeometry();
}

void ElevatedButton::setFilledWhenDisabled(bool filled)
{
    m_filledWhenDisabled = filled;
    updateLabelColour();
    update();
}

void ElevatedButton::setElevation(qreal elevation)
{
    m_elevation = elevation;
    update();
}

QSize ElevatedButton::sizeHint() const
{
    const QSize content = m_child ? m_child->sizeHint() : QSize();
    // With a shadow the hint is 2 wider and 3 higher. For example, a 50 by 20 label with no
    // padding gives max(64, 52) = 64 by max(36, 20) + 3 = 39.
    const int shadow = m_elevation > 0 ? 3 : 0;
    return QSize(qMax(64, content.width() + m_padding.left() + m_padding.right() + (shadow ? 2 : 0)),
                 qMax(36, content.height() + m_padding.top() + m_padding.bottom()) + shadow);
}

QSize ElevatedButton::minimumSizeHint() const
{
    // Layouts never shrink the button below its hint.
    return sizeHint();
}

bool ElevatedButton::hitButton(const QPoint &pos) const
{
    // The whole widget counts for presses, the shadow's margin included.
    return rect().contains(pos);
}

void ElevatedButton::layoutChild()
{
    if (!m_child)
        return;
    const QRect area = bodyRect().toAlignedRect().marginsRemoved(m_padding);
    // The child's hint is kept within its own minimum and maximum, then within the padded body,
    // and never goes negative. A QLabel that is not Fixed takes the full width so its centred text
    // centres on the body.
    QSize size = m_child->sizeHint().boundedTo(m_child->maximumSize()).expandedTo(m_child->minimumSize());
    size = size.boundedTo(area.size()).expandedTo(QSize(0, 0));
    if (m_child->sizePolicy().horizontalPolicy() != QSizePolicy::Fixed && qobject_cast<QLabel *>(m_child))
        size.setWidth(area.width());
    QRect box(QPoint(0, 0), size);
    box.moveCenter(area.center());
    m_child->setGeometry(box);
}

void ElevatedButton::resizeEvent(QResizeEvent *)
{
    layoutChild();
}

void ElevatedButton::updateLabelColour()
{
    auto *label = qobject_cast<QLabel *>(m_child.data());
    if (!label)
        return;
    QPalette palette = label->palette();
    // Off and not filled when disabled means black text at alpha 0x61; filled-when-disabled keeps
    // the text white.
    const bool greyed = !isOn() && !m_filledWhenDisabled;
    palette.setColor(QPalette::WindowText, greyed ? QColor::fromRgba(0x61000000) : QColor(Qt::white));
    label->setPalette(palette);
}

void ElevatedButton::setBusy(bool busy)
{
    // Setting the state it already has does nothing. While busy the cursor is the arrow and the
    // label is greyed as if disabled.
    if (busy == BusyPresses::isBusy(this))
        return;
    BusyPresses::setBusy(this, busy);
    setCursor(isOn() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateLabelColour();
}

bool ElevatedButton::isOn() const
{
    return isEnabled() && !BusyPresses::isBusy(this);
}

void ElevatedButton::changeEvent(QEvent *event)
{
    // Runs on every enable or disable, including the ones setOnPressed causes.
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isOn() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        updateLabelColour();
    }
    QAbstractButton::changeEvent(event);
}

void ElevatedButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A disabled button still accepts Return and Enter, so they never reach its parent, such
        // as a dialog's Return action.
        if (isEnabled())
            animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QRectF ElevatedButton::bodyRect() const
{
    // The shadow is drawn inside the widget, below and beside the body.
    if (m_elevation <= 0)
        return QRectF(rect());
    // Leaves 1 px on each side and 3 px below for the shadow.
    return QRectF(rect()).adjusted(1, 0, -1, -3);
}

void ElevatedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isOn();
    const QRectF body = bodyRect();
    painter.setPen(Qt::NoPen);

    if (m_elevation > 0 && (enabled || m_filledWhenDisabled)) {
        // Pressed deepens the shadow by 1.6 and hover by 1.3; for example, the alpha 30 layer
        // becomes 48 while pressed.
        const qreal strength = isDown() ? 1.6 : (underMouse() && enabled ? 1.3 : 1.0);
        // Three copies of the body, shifted 3, 2 and 1 px down, the lower two widened by half a
        // pixel per side.
        const struct { qreal dy; qreal grow; int alpha; } layers[] = {{3.0, 0.0, 10}, {2.0, 0.5, 18}, {1.0, 0.5, 30}};
        for (const auto &layer : layers) {
            painter.setBrush(QColor(0, 0, 0, qMin(255, int(layer.alpha * strength))));
            painter.drawRoundedRect(body.translated(0, layer.dy).adjusted(-layer.grow, 0, layer.grow, 0), m_radius,
                                    m_radius);
        }
    }

    QColor fill = m_background;
    // A disabled button that is not filled gets a faint black fill at alpha 0x1F instead of its
    // colour.
    if (!enabled && !m_filledWhenDisabled)
        fill = QColor::fromRgba(0x1F000000);
    painter.setBrush(fill);
    painter.drawRoundedRect(body, m_radius, m_radius);

    // The tints apply only while on: 0.24 when pressed (alpha 61), 0.08 on hover (alpha 20).
    if (enabled) {
        qreal overlay = 0;
        if (isDown())
            overlay = 0.24;
        else if (underMouse())
            overlay = 0.08;
        if (overlay > 0) {
            painter.setBrush(QColor(255, 255, 255, int(255 * overlay)));
            painter.drawRoundedRect(body, m_radius, m_radius);
        }
        // The keyboard's mark: the program's ring, in white inside the fill.
        if (AppStyle::showsFocusMark(this)) {
            // The ring sits 2 px inside the body, its radius smaller by the same 2 but never below
            // 0.
            const qreal inset = 2;
            AppStyle::paintFocusMark(painter, body.adjusted(inset, inset, -inset, -inset),
                                     qMax<qreal>(0, m_radius - inset), Qt::white);
        }
    }
}
