#pragma once

// One field of a Form: an input control with a validator whose message shows
// under the input only when the form (or the field) is validated, never while
// typing, and a save callback run by Form::save(). TextFormField is the text
// field; other inputs (the phone-number field) derive from this class too.
//
// Every field looks the same on any background: its input stands in a white
// box with corners of radius 7 and a thin grey-blue outline.

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// From the field's text to an error message, or nothing when it is valid.
using FieldValidator = std::function<std::optional<QString>(const QString &text)>;

class FormField : public QWidget
{
    Q_OBJECT
public:
    explicit FormField(QWidget *parent = nullptr);
    ~FormField() override;

    // The text the validator and the save callback see.
    virtual QString valueText() const = 0;

    void setValidator(FieldValidator validator) { m_validator = std::move(validator); }
    const FieldValidator &validator() const { return m_validator; }
    void setOnSaved(std::function<void(const QString &)> onSaved) { m_onSaved = std::move(onSaved); }

    // Runs the validator and shows its message under the input (or clears
    // it); true when valid.
    bool validate();
    void save();
    // Clears the shown message.
    void reset();

    std::optional<QString> errorText() const { return m_errorText; }
    bool hasError() const { return m_errorText.has_value(); }
    QLabel *errorLabel() const { return m_errorLabel; }

    static QColor boxFill() { return Qt::white; }
    static QColor boxOutline() { return QColor::fromRgba(0xFFC9CDE3); }
    static constexpr qreal boxRadius = 7;

protected:
    // Places the input above the message line; the field keeps `topSpace`
    // free above it.
    void setInput(QWidget *input, int topSpace = 0);
    void setErrorText(const std::optional<QString> &text);
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QWidget *m_input = nullptr;
    QLabel *m_errorLabel;
    FieldValidator m_validator;
    std::function<void(const QString &)> m_onSaved;
    std::optional<QString> m_errorText;
};
