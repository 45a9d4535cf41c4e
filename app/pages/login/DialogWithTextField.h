#pragma once

// The content of the forgot-password dialog (600 x 300): the heading, the
// two lines of explanation, the "Email" field bound to the page's
// forgotEmailController and the "Retrieve Password" button. The button and
// Enter in the field run the page's sendForgotPasswordMail, which validates
// this form first.

#include <QWidget>

class ElevatedButton;
class Form;
class LoginPageState;
class QLabel;
class TextFormField;

class DialogWithTextField : public QWidget
{
    Q_OBJECT
public:
    explicit DialogWithTextField(LoginPageState *state, QWidget *parent = nullptr);

    // forgotFormKey: the dialog's form.
    Form *form() const { return m_form; }
    TextFormField *emailField() const { return m_emailField; }
    ElevatedButton *retrieveButton() const { return m_retrieveButton; }
    QLabel *heading() const { return m_heading; }
    QLabel *explanation() const { return m_explanation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Form *m_form;
    QLabel *m_heading;
    QLabel *m_explanation;
    TextFormField *m_emailField;
    ElevatedButton *m_retrieveButton;
};
