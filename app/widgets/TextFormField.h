#pragma once

// The styled single text field of the forms (made by textFormField): the
// box of every FormField with an inner space of 10, text and hint in
// Inter 14 of the primary colour, an optional control at its end, and the
// validator's message under it. Its text lives in a TextEditingController
// that the caller owns. Every user edit passes through the input formatters
// in order before the field takes it.
//
// Enter runs onEditingComplete when given (otherwise the action key's default:
// Next moves the focus on; Done and the other actions keep the keyboard in
// the field, where it can mend what the action found wrong), then
// onFieldSubmitted1 with the text.

#include "widgets/FormField.h"
#include "widgets/TextEditingValue.h"
#include "widgets/TextInputFormatter.h"

#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QHBoxLayout;
#include "widgets/TextEditingController.h"

enum class KeyboardType { Text, Multiline, Number, Phone, DateTime, EmailAddress, Url, VisiblePassword, Name, StreetAddress };
enum class TextInputAction { Unspecified, None, Done, Go, Search, Send, Next, Previous, Newline };

struct TextFormFieldOptions
{
    int maxLines = 1;
    bool obscureText = false;
    std::function<void()> onEditingComplete;
    std::function<void(const QString &)> onFieldSubmitted1;
    QWidget *suffixIcon = nullptr; // the field takes ownership
};

class TextFormField : public FormField
{
    Q_OBJECT
public:
    // A null controller gives the field one of its own.
    TextFormField(TextEditingController *controller, const QString &hintText, TextInputFormatters inputFormatters,
                  KeyboardType keyboardType, TextInputAction textInputAction, FieldValidator validator,
                  const TextFormFieldOptions &options = {}, QWidget *parent = nullptr);
    ~TextFormField() override;

    QString valueText() const override;
    TextEditingController *controller() const { return m_controller; }
    QString hintText() const { return m_hint; }
    KeyboardType keyboardType() const { return m_keyboardType; }
    TextInputAction textInputAction() const { return m_action; }
    const TextInputFormatters &inputFormatters() const { return m_formatters; }

    // The editor: a QLineEdit for one line, a QPlainTextEdit for more.
    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPlainTextEdit *textEdit() const { return m_textEdit; }
    QWidget *editor() const;

    bool obscureText() const { return m_obscure; }
    void setObscureText(bool obscure);
    QWidget *suffixIcon() const { return m_suffix; }
    void setSuffixIcon(QWidget *suffix);

    // Moves the keyboard focus from the focused control to the next one,
    // skipping the other controls of the same field (the show/hide button).
    static void nextFocus();

private:
    friend class FormatterValidator;
    // What the formatters make of an edit of the committed value.
    TextEditingValue formatEdit(const TextEditingValue &proposed) const;
    void editorChanged();
    void controllerChanged();
    void submit();
    TextEditingValue editorValue() const;
    void setEditorValue(const TextEditingValue &value);

    QPointer<TextEditingController> m_controller;
    QString m_hint;
    TextInputFormatters m_formatters;
    KeyboardType m_keyboardType;
    TextInputAction m_action;
    TextFormFieldOptions m_options;
    QWidget *m_box;
    QHBoxLayout *m_boxLayout;
    QLineEdit *m_lineEdit = nullptr;
    QPlainTextEdit *m_textEdit = nullptr;
    QPointer<QWidget> m_suffix;
    bool m_obscure = false;
    // The value the field holds after the last accepted edit.
    TextEditingValue m_committed;
    bool m_syncing = false;
};
