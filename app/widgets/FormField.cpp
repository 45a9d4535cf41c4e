#include "widgets/FormField.h"

#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

FormField::FormField(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_errorLabel(new QLabel(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_errorLabel->setFont(WidgetStyle::inter(12));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(10, 6, 0, 0);
    QPalette palette = m_errorLabel->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFFD32F2F));
    m_errorLabel->setPalette(palette);
    m_errorLabel->hide();
    m_layout->addWidget(m_errorLabel);
}

// QWidget's destructor, which runs after this one, takes the focus from the
// input's editor before deleting it: the editor's focus-out (its selection
// dropped, editing finished) must not reach the field that is already gone.
FormField::~FormField()
{
    const QList<QObject *> parts = findChildren<QObject *>();
    for (QObject *part : parts)
        disconnect(part, nullptr, this, nullptr);
}

void FormField::setInput(QWidget *input, int topSpace)
{
    m_input = input;
    m_layout->setContentsMargins(0, topSpace, 0, 0);
    m_layout->insertWidget(0, input);
}

void FormField::paintEvent(QPaintEvent *)
{
    if (!m_input)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(m_input->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(boxOutline(), 1));
    painter.setBrush(boxFill());
    painter.drawRoundedRect(box, boxRadius, boxRadius);
}

bool FormField::validate()
{
    setErrorText(m_validator ? m_validator(valueText()) : std::nullopt);
    return !m_errorText;
}

void FormField::save()
{
    if (m_onSaved)
        m_onSaved(valueText());
}

void FormField::reset()
{
    setErrorText(std::nullopt);
}

void FormField::setErrorText(const std::optional<QString> &text)
{
    m_errorText = text;
    m_errorLabel->setText(text.value_or(QString()));
    m_errorLabel->setVisible(text.has_value());
    // The message belongs to the control that takes the keyboard: screen
    // readers say it with that control.
    if (QWidget *editor = focusProxy())
        editor->setAccessibleDescription(text.value_or(QString()));
}
