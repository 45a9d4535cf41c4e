#pragma once

// The sign-in and sign-up page: one of two forms at a time on a light
// background that scrolls when the window is too low. The sign-in form has
// "Username or Email", "Password", the "Login" button and the links to
// sign-up and to the forgot-password dialog; the sign-up form has "Email",
// "Username", "Password", "Confirm Password", the condition drop-down, the
// phone field, the "Sign up" button and the link back to sign-in.
//
// What the page knows and does lives in its LoginPageState; the page draws
// it, shows the dialogs it asks for and pushes the page a sign-in leads to.

#include "pages/login/LoginPageState.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>

class CustomDropdown;
class DialogRoute;
class DialogWithTextField;
class Form;
class PhoneNumberField;
class PrimaryButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TextFormField;

class LoginPage : public QWidget
{
    Q_OBJECT
public:
    explicit LoginPage(QWidget *parent = nullptr);
    ~LoginPage() override;

    LoginPageState *state() const { return m_state; }

    // formKey: the form shown (the sign-in or the sign-up form).
    Form *form() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    QLabel *logo() const { return m_logo; }

    // The controls of the form shown; null for those of the other form.
    TextFormField *loginUserField() const;
    TextFormField *loginPasswordField() const;
    PrimaryButton *loginButton() const;
    QPushButton *signupLink() const;
    QPushButton *forgotLink() const;

    TextFormField *signupEmailField() const;
    TextFormField *signupUsernameField() const;
    TextFormField *signupPasswordField() const;
    TextFormField *signupConfirmField() const;
    CustomDropdown *conditionDropdown() const;
    PhoneNumberField *phoneField() const;
    PrimaryButton *signupButton() const;
    QPushButton *loginLink() const;

    // The forgot-password dialog while it is open.
    DialogRoute *forgotDialog() const;
    DialogWithTextField *forgotContent() const;

    // The "CHECK YOUR INBOX" dialog after a sign-up of `email`.
    DialogRoute *showAlertDialogForConfirm(const QString &email);
    // The forgot-password dialog (closed by a click outside).
    DialogRoute *displayDialog();
    // An alert whose "OK" also returns to the sign-in form.
    DialogRoute *showAlertDialog1(const QString &message);
    // "Confirmation email has been resent!"; its "OK" only closes it.
    DialogRoute *showAlertDialog1Login();

    // Makes the page that a sign-in leads to; by default the real screens.
    // Tests put stand-ins in place (the home screen starts a whole session);
    // a null maker restores the default.
    using PageMaker = std::function<QWidget *(SignInRoute page)>;
    static void setPageMaker(PageMaker maker);
    static QWidget *makePage(SignInRoute page);

    // The conditions of the drop-down, in order (values 1 and 2).
    static QStringList conditions();
    // The open-eye icon (text hidden) or the crossed-out eye (text shown).
    static QIcon eyeIcon(bool hidden);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void buildForm();
    // Puts the keyboard in the first field of the form shown.
    void focusFirstField();
    // A form that did not validate: the keyboard goes to its first field
    // with a message.
    void focusFirstWrongField();
    // The page's panel is named after the screen it shows.
    void namePanel();
    QWidget *buildLoginForm();
    QWidget *buildSignupForm();
    QWidget *fieldRow(const QString &iconPath, QWidget *field, int fieldTop = 4);
    QToolButton *eyeButton(bool hidden, std::function<void()> onToggle);
    QPushButton *link(const QString &text, std::function<void()> onClick);
    void pushPage(SignInRoute page);

    LoginPageState *m_state;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QLabel *m_logo;
    QPointer<Form> m_form;
    bool m_builtLogin = true;

    QPointer<TextFormField> m_loginUserField;
    QPointer<TextFormField> m_loginPasswordField;
    QPointer<QToolButton> m_loginEye;
    QPointer<PrimaryButton> m_loginButton;
    QPointer<QPushButton> m_signupLink;
    QPointer<QPushButton> m_forgotLink;

    QPointer<TextFormField> m_signupEmailField;
    QPointer<TextFormField> m_signupUsernameField;
    QPointer<TextFormField> m_signupPasswordField;
    QPointer<QToolButton> m_signupEye;
    QPointer<TextFormField> m_signupConfirmField;
    QPointer<QToolButton> m_confirmEye;
    QPointer<CustomDropdown> m_conditionDropdown;
    QPointer<PhoneNumberField> m_phoneField;
    QPointer<PrimaryButton> m_signupButton;
    QPointer<QPushButton> m_loginLink;

    QPointer<DialogRoute> m_forgotDialog;
    QPointer<DialogWithTextField> m_forgotContent;
};
