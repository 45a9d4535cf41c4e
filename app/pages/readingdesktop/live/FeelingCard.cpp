/*
 * Builds the feeling card and keeps it drawn from the live page's state. The slider position, the
 * feeling's text and the floating drag value are all set in redraw. redraw runs on every state
 * change, when the slider is pressed, and when the slider is resized, moved or shown. The user's
 * moves go to the state through onFeelingSliderChanged, and Done calls onClickFeeling. The card
 * keeps nothing of the feeling but the last position it drew. It paints its own white rounded body
 * and shadow inside a transparent margin.
 */
#include "pages/readingdesktop/live/FeelingCard.h"
#include "widgets/AccessibleWidgets.h"

#include "pages/readingdesktop/live/LivePageState.h"
#include "widgets/WidgetStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

namespace {

// paintEvent insets the card by this much, and the layout margins add it too, so no control sits
// on the shadow.
constexpr int kShadow = 6;  // room around the card for its shadow
constexpr qreal kFeelingRadius = 10;

} // namespace

FeelingCard::FeelingCard(LivePageState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_feelingLabel(new QLabel(this))
    , m_done(new QPushButton(QStringLiteral("Done"), this))
    , m_dragValue(new QLabel(this))
{
    setObjectName(QStringLiteral("FeelingCard"));
    // The margin outside the painted card is left unfilled, so only the shadow shows there.
    setAttribute(Qt::WA_TranslucentBackground);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kShadow + 14, kShadow + 12, kShadow + 14, kShadow + 10);
    layout->setSpacing(6);

    auto *title = new QLabel(QStringLiteral("How are you feeling now?"), this);
    title->setObjectName(QStringLiteral("feelingTitle"));
    title->setFont(WidgetStyle::inter(14, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: #222222;"));
    title->setWordWrap(true);
    layout->addWidget(title);
    // The drag value label is not in the layout. This gap keeps free room above the slider, where
    // redraw places it.
    layout->addSpacing(18); // the drag value floats here

    m_slider->setObjectName(QStringLiteral("feelingSlider"));
    // Its value is read as the feeling it shows, not as a number.
    AccessibleWidgets::setValueText(m_slider, m_state.shownFeelingText());
    m_slider->setAccessibleName(title->text());
    // Five steps, one per feeling. A page step of 1 makes Page Up and Page Down move one feeling,
    // just like the arrow keys.
    m_slider->setRange(1, 5);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setTickInterval(1);
    m_slider->setTracking(true);
    m_slider->setCursor(Qt::PointingHandCursor);
    m_slider->setFixedHeight(24);
    m_slider->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; background: #D9DBEA; border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: #444C85; border-radius: 2px; }"
        "QSlider::add-page:horizontal { background: #D9DBEA; border-radius: 2px; }"
        "QSlider::handle:horizontal { background: #444C85; width: 16px; height: 16px;"
        " margin: -6px 0; border-radius: 8px; }"));
    // The filter lets redraw re-place the drag value whenever the slider's geometry or visibility
    // changes.
    m_slider->installEventFilter(this);
    layout->addWidget(m_slider);

    m_feelingLabel->setObjectName(QStringLiteral("feelingText"));
    m_feelingLabel->setFont(WidgetStyle::inter(14));
    m_feelingLabel->setStyleSheet(QStringLiteral("color: #444C85;"));
    m_feelingLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_feelingLabel);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_done->setObjectName(QStringLiteral("feelingDone"));
    m_done->setCursor(Qt::PointingHandCursor);
    m_done->setFlat(true);
    m_done->setFont(WidgetStyle::inter(14, QFont::DemiBold));
    m_done->setStyleSheet(QStringLiteral("QPushButton { color: #444C85; border: none; padding: 4px 6px; }"
                                         "QPushButton:hover { color: #202962; }"));
    row->addWidget(m_done);
    layout->addLayout(row);

    m_dragValue->setObjectName(QStringLiteral("feelingDragValue"));
    m_dragValue->setAlignment(Qt::AlignCenter);
    m_dragValue->setFont(WidgetStyle::inter(12, QFont::DemiBold));
    m_dragValue->setStyleSheet(
        QStringLiteral("background: #444C85; color: white; border-radius: 4px; padding: 1px 6px;"));
    m_dragValue->hide();

    // Moves go only to the state; the slider's shown value is then set back from the state in
    // redraw.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_state.onFeelingSliderChanged(value);
    });
    // redraw runs first, so the label has its current text and position before it appears. raise
    // keeps it above the title and slider, since it is a free child outside the layout.
    connect(m_slider, &QSlider::sliderPressed, this, [this] {
        redraw();
        m_dragValue->show();
        m_dragValue->raise();
    });
    connect(m_slider, &QSlider::sliderReleased, m_dragValue, &QWidget::hide);
    connect(m_done, &QPushButton::clicked, this, [this] { m_state.onClickFeeling(); });
    connect(&m_state, &LivePageState::changed, this, &FeelingCard::redraw);
    redraw();
}

FeelingCard::~FeelingCard() = default;

// feelingSliderValue is only tested here; the number shown is sliderPosition. A value that tests
// false gives an empty text, which keeps the drag value hidden in redraw.
QString FeelingCard::dragValueText() const
{
    const auto value = m_state.feelingSliderValue();
    return value ? QString::number(m_state.sliderPosition()) : QString();
}

void FeelingCard::redraw()
{
    m_feelingLabel->setText(m_state.shownFeelingText());
    // A slider out of sight (another tab's card) follows the state once it
    // is shown: assistive tools would hear of each change as a change of
    // value, once per card.
    if (m_slider->isVisible()) {
        // Example: last drawn 3, state 3 and slider 3 give moved false. After the user presses the
        // right arrow, the slider holds 4 while m_shownPosition is still 3, so moved is true.
        const int position = m_state.sliderPosition();
        // Qt tells of a new position itself (the user's arrow, or setValue
        // here): the feeling's word is read with it, not told again.
        const bool moved = m_slider->value() != m_shownPosition || m_slider->value() != position;
        {
            // Blocked so that setting the state's own position does not emit valueChanged and feed
            // it back through onFeelingSliderChanged.
            const QSignalBlocker blocker(m_slider);
            m_slider->setValue(position);
        }
        m_shownPosition = position;
        AccessibleWidgets::setValueText(m_slider, m_state.shownFeelingText(), !moved);
    }

    // The drag value sits above the handle.
    const QString text = dragValueText();
    m_dragValue->setText(text);
    // Visible only while the handle is held and there is a number to show.
    m_dragValue->setVisible(m_slider->isSliderDown() && !text.isEmpty());
    m_dragValue->adjustSize();
    // The style is asked where the handle sits at the slider's current value, so the label follows
    // the handle. Example: a handle centred at x 100 and a label 30 wide put the label at x 85, 2
    // pixels above the slider's top edge.
    QStyleOptionSlider option;
    option.initFrom(m_slider);
    option.orientation = Qt::Horizontal;
    option.minimum = m_slider->minimum();
    option.maximum = m_slider->maximum();
    option.sliderPosition = m_slider->value();
    option.sliderValue = m_slider->value();
    const QRect handle =
        m_slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_slider);
    const QPoint centre = m_slider->mapTo(this, handle.center());
    m_dragValue->move(centre.x() - m_dragValue->width() / 2, m_slider->y() - m_dragValue->height() - 2);
}

bool FeelingCard::eventFilter(QObject *watched, QEvent *event)
{
    // Resize, move and show can each change where the handle is drawn. A show also lets a slider
    // that was out of sight take up the state's position.
    if (watched == m_slider
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show))
        redraw();
    return QWidget::eventFilter(watched, event);
}

void FeelingCard::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is inset by kShadow at the sides and sits 2 pixels higher than centred. This leaves
    // more room below for the shadow layers, which are shifted down.
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow - 2, -kShadow, -kShadow - 2);
    // A light shadow: a few widening outlines of falling strength, a little lower.
    for (int i = kShadow; i > 0; --i) {
        QPainterPath path;
        path.addRoundedRect(card.adjusted(-i, -i + 2, i, i + 2), kFeelingRadius + i, kFeelingRadius + i);
        painter.fillPath(path, QColor(0, 0, 0, 4 + (kShadow - i) * 2));
    }
    QPainterPath body;
    body.addRoundedRect(card, kFeelingRadius, kFeelingRadius);
    // Filled last, so the white body covers the inner parts of the shadow layers.
    painter.fillPath(body, Qt::white);
}
