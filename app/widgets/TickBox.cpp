#include "widgets/TickBox.h"

#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

TickBox::TickBox(const QString &text, bool ticked, std::function<void(bool)> onToggled, QWidget *parent)
    : TapArea({}, parent)
    , m_box(new QCheckBox)
    , m_label(new PlainLabel(text))
    , m_onToggled(std::move(onToggled))
{
    m_box->setChecked(ticked);
    m_box->setFocusPolicy(Qt::NoFocus);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->setStyleSheet(QStringLiteral(
        "QCheckBox::indicator { width: 16px; height: 16px; border: 2px solid #444C85; border-radius: 3px;"
        " background: white; }"
        "QCheckBox::indicator:checked { background: #444C85; image: url(:/assets/images/tick.png); }"));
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
    m_box->setChecked(ticked);
}

void TickBox::tap()
{
    if (m_onToggled)
        m_onToggled(!isTicked());
}

int TickBox::heightForWidth(int width) const
{
    const int labelWidth = qMax(1, width - m_box->sizeHint().width() - 8);
    return qMax(m_box->sizeHint().height(), m_label->heightForWidth(labelWidth)) + 4;
}
