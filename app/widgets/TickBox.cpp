/*
 * Builds a row from a check box and a word-wrapped plain label, placed through a horizontal layout
 * inside a tap area. The box takes neither mouse nor focus, so every click reaches the tap area,
 * and tap() only reports the opposite of the current state to the owner's callback. The box
 * changes only through the constructor or setTicked. A child label of the box draws the tick image
 * over the indicator and follows each toggle.
 */
#include "widgets/TickBox.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/AssetImages.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The tick over the box's indicator while it is ticked. (A style sheet's
// image is read without naming its format, which makes Qt load every
// image-format plugin to ask which one reads the PNG.)
void showTick(QCheckBox *box, QLabel *tick)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.rect = QRect(QPoint(0, 0), box->sizeHint()); // the size the layout gives it
    // The indicator is measured in the box's own coordinates, which are also the tick's, since the
    // tick is a child of the box.
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    tick->setGeometry(indicator.adjusted(2, 2, -2, -2)); // inside the border
    tick->setVisible(box->isChecked());
}

} // namespace

TickBox::TickBox(const QString &text, bool ticked, std::function<void(bool)> onToggled, QWidget *parent)
    : TapArea({}, parent)
    , m_box(new QCheckBox)
    , m_label(new PlainLabel(text))
    , m_onToggled(std::move(onToggled))
{
    m_box->setChecked(ticked);
    m_box->setFocusPolicy(Qt::NoFocus);
    // A click on the box itself must not toggle it: the click goes to the tap area, and the state
    // changes only when the owner calls setTicked.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->setStyleSheet(QStringLiteral(
        "QCheckBox::indicator { width: 16px; height: 16px; border: 2px solid #444C85; border-radius: 3px;"
        " background: white; }"
        "QCheckBox::indicator:checked { background: #444C85; }"));
    // The style sheet is applied now so that showTick measures the styled 16-pixel indicator and
    // not the default one.
    m_box->ensurePolished();
    auto *tick = new QLabel(m_box);
    tick->setObjectName(QStringLiteral("tick"));
    tick->setAttribute(Qt::WA_TransparentForMouseEvents);
    tick->setScaledContents(true);
    tick->setPixmap(AssetImages::pixmap(QStringLiteral(":/assets/images/tick.png")));
    showTick(m_box, tick);
    // The tick label is the connection's context, so the lambda goes with it; each toggle places
    // the tick again and shows or hides it.
    connect(m_box, &QCheckBox::toggled, tick, [box = m_box, tick] { showTick(box, tick); });
    m_label->setWordWrap(true);
    m_label->setFont(WidgetStyle::inter(14));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF2E3352));
    m_label->setPalette(palette);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    layout->addWidget(m_box, 0, Qt::AlignTop);
    layout->addWidget(m_label, 1);
    // Without a callback no tap handler is set, which leaves the box inert.
    if (m_onToggled)
        setOnTap([this] { tap(); });
}

QString TickBox::text() const
{
    return m_label->text();
}

bool TickBox::isTicked() const
{
    return m_box->isChecked();
}

void TickBox::setTicked(bool ticked)
{
    // An unchanged state returns early, so no accessibility change is reported.
    if (ticked == isTicked())
        return;
    m_box->setChecked(ticked);
    AccessibleWidgets::checkedChanged(this);
}

void TickBox::tap()
{
    if (m_onToggled)
        m_onToggled(!isTicked());
}

int TickBox::heightForWidth(int width) const
{
    // The 8 is the layout's spacing and the 4 is its top and bottom margins of 2. For example, a
    // width of 300 and a box 20 wide leave 272 for the label. qMax(1) keeps the label's width
    // positive when the row is narrower than the box.
    const int labelWidth = qMax(1, width - m_box->sizeHint().width() - 8);
    return qMax(m_box->sizeHint().height(), m_label->heightForWidth(labelWidth)) + 4;
}
