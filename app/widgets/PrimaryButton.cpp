/*
 * Wraps an ElevatedButton of fixed size, radius and padding in a box with 12 pixels above and
 * below. Three fields keep its content and press handler in step. Each setter stores its value and
 * calls rebuild, which makes a new child from the loading state and the label and picks the press
 * callback.
 */
#include "widgets/PrimaryButton.h"

#include "widgets/AlertDialogs.h"
#include "widgets/ElevatedButton.h"

#include <QVBoxLayout>

PrimaryButton::PrimaryButton(const QString &label, std::function<void()> onPressed, bool loading, QWidget *parent)
    : QWidget(parent)
    , m_button(new ElevatedButton(this))
    , m_label(label)
    , m_onPressed(std::move(onPressed))
    , m_loading(loading)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(m_button);
    m_button->setFixedSize(120, 42);
    m_button->setRadius(7);
    m_button->setPadding({8, 0, 8, 0});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuild();
}

void PrimaryButton::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    rebuild();
}

void PrimaryButton::setLabel(const QString &label)
{
    m_label = label;
    rebuild();
}

void PrimaryButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    rebuild();
}

// The child is rebuilt on every call, so setLabel replaces it even when the text is the same. A
// missing callback passes null. While loading, an empty callback keeps the button enabled but
// makes presses do nothing.
void PrimaryButton::rebuild()
{
    m_button->setChild(setUpButtonChild(m_loading, m_label));
    if (!m_onPressed)
        m_button->setOnPressed(nullptr);
    else if (m_loading)
        m_button->setOnPressed([] {}); // a press while the request runs does nothing
    else
        m_button->setOnPressed(m_onPressed);
}
