#pragma once

// What the sign-in and sign-up page knows and does, without a widget: the
// fields' texts, the flags, the validators, the four account requests and
// the decision which page or dialog follows a sign-in. The page (LoginPage)
// draws it and turns its signals into dialogs and pushed pages; tests drive
// it directly.
//
// Requests go through the state's own LoginRepository. Every continuation
// after a request checks that the state (and its page) is still alive, so a
// late answer after the page went away is dropped.

#include "repository/LoginRepository.h"
#include "widgets/PhoneNumber.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Where a sign-in answer leads.
enum class SignInRoute {
    Refused,                 // code other than 1: the server's message
    EmailNotVerified,        // the e-mail-not-verified dialog
    EmailNotVerifiedTwoStep, // the same dialog for a two-step user
    ChatDoctorPage,          // a doctor (user type 6)
    EditProfilePage,         // two-step sign-in: confirm the phone next
    HomePage,
};

// The three forms of the page.
enum class LoginForm { SignIn, SignUp, ForgotPassword };

class LoginPageState : public QObject
{
    Q_OBJECT
public:
    explicit LoginPageState(QObject *parent = nullptr);
    ~LoginPageState() override;

    // Created at first use, over a new ApiBaseHelper.
    LoginRepository &loginRepository();

    // The sign-in fields "Username or Email" and "Password".
    TextEditingController loginUserController;
    TextEditingController loginPasswordController;
    // The sign-up fields "Email", "Username", "Password", "Confirm Password".
    TextEditingController signupEmailController;
    TextEditingController signupUsernameController;
    TextEditingController signupPasswordController;
    TextEditingController signupConfirmController;
    // The sign-up phone field's text, as shown.
    TextEditingController phoneController;
    // The forgot-password dialog's field; it outlives the dialog.
    TextEditingController forgotEmailController;

    bool isLogin() const { return m_isLogin; }
    bool isSignup() const { return m_isSignup; }
    bool isLoading() const { return m_isLoading; }
    // 0 none, 1 "Respiratory", 2 "General Wellness".
    int selectedItem() const { return m_selectedItem; }
    void setSelectedItem(int item);
    // ISO code of the country chosen in the phone field (not a dialling prefix).
    QString dialCode() const { return m_dialCode; }
    void setDialCode(const QString &isoCode);
    // What the phone field starts from: the United Kingdom, no number. Made
    // when the sign-up form asks for it: the country's dial code comes from
    // the phone library, which the sign-in form does not load.
    PhoneNumber initialNumber() const { return PhoneNumber::forCountry(QStringLiteral("GB")); }

    bool hideLoginPassword() const { return m_hideLoginPassword; }
    bool hideSignupPassword() const { return m_hideSignupPassword; }
    bool hideConfirmPassword() const { return m_hideConfirmPassword; }
    // The show/hide buttons of the three password fields.
    void toggle();
    void toggleSign();
    void toggleConfirm();

    // "I’m new! Sign up here": empties the sign-in fields, shows sign-up.
    void showSignupForm();
    // "I have an account! Login here": shows sign-in and empties the sign-up
    // texts (condition, country, spinner and hidden flags stay).
    void showLoginForm();
    // Back to the sign-in form without touching any field (the "OK" of the
    // confirmation dialog and of showAlertDialog1).
    void returnToLogin();

    // Validators: a message, or nothing when the text is valid.
    static std::optional<QString> validateEmail(const QString &value);
    static std::optional<QString> validateUsername(const QString &value);
    static std::optional<QString> validatePassword(const QString &value);
    // Against the sign-up "Password" field's current text.
    std::optional<QString> validateConfirmPassword(const QString &value) const;
    static std::optional<QString> validateConfirmPassword(const QString &value, const QString &password);
    static std::optional<QString> validatePhoneNumber(const QString &value);
    static std::optional<QString> validateEmailDialog(const QString &value);
    // The e-mail pattern of validateEmailDialog (anchored at both ends).
    static const QString &emailPattern();
    // Lengths count characters as typed.
    static int characterCount(const QString &text);

    // The page installs its forms' validate() and save() so that messages show
    // under the fields. Without them the validators run over the texts.
    void setFormValidator(std::function<bool(LoginForm)> validate) { m_validateForm = std::move(validate); }
    void setFormSaver(std::function<void(LoginForm)> save) { m_saveForm = std::move(save); }
    bool validateForm(LoginForm form);
    void saveForm(LoginForm form);

    // Where a sign-in answer leads (a missing code, type or flag counts as
    // not 1, not 6, not true).
    static SignInRoute signInRoute(std::optional<qint64> code, std::optional<qint64> userTypeId,
                                   std::optional<bool> towstepverification, std::optional<bool> emailVerification);
    static SignInRoute signInRoute(const ResponseLogin &answer);

    // The "Login" button: sends the sign-in fields as typed and routes.
    QCoro::Task<> onLoginButtonClick();
    // Enter in the sign-in password: validates the sign-in form first.
    QCoro::Task<> submitLoginForm();
    // The "Sign up" button: validates, sends, confirms.
    QCoro::Task<> onSignupButtonClick();
    // Resends the confirmation mail for a sign-up's address.
    QCoro::Task<> resendEmail(QString email);
    // Resends it for the text of the sign-in field "Username or Email".
    QCoro::Task<> resendEmail1();
    // The "OK" of the e-mail-not-verified dialog of a two-step user: a resend
    // for the sign-up "Email" field, started only when that field holds text
    // (it is empty while the sign-in form shows).
    void getData();
    // The forgot-password dialog's "Retrieve Password" and Enter.
    QCoro::Task<> sendForgotPasswordMail();

    // The message after a sign-in whose session the credential store did not
    // keep: it lasts for this run only.
    static QString sessionNotKeptText();
    // The message of a sign-up without a condition chosen.
    static QString userTypeRequiredText() { return QStringLiteral("UserType is required"); }
    // The message of a sign-up whose answer was lost: the account may exist.
    static QString signUpMayHaveArrivedText()
    {
        return QStringLiteral("The server did not answer in time, so your account may have been made all the "
                              "same. Look for its confirmation mail before you sign up again.");
    }

signals:
    // Redraw.
    void changed();
    // showAlertDialog with the message; its "OK" closes it.
    void alertRequested(const QString &message);
    // showAlertDialogSend; "Send" runs resendEmail1, "OK" closes it (and, for
    // a two-step user, runs getData).
    void emailNotVerifiedRequested(bool twoStep);
    // The "CHECK YOUR INBOX" dialog for the address just registered.
    void confirmationRequested(const QString &email);
    // showAlertDialog1: the message; "OK" closes it and returns to sign-in.
    void loginMessageRequested(const QString &message);
    // showAlertDialog1Login: "Confirmation email has been resent!".
    void resentMessageRequested();
    // Push the page that sign-in leads to (a page route).
    void pageRequested(SignInRoute page);
    // Close the topmost route (the e-mail-not-verified dialog).
    void closeTopRouteRequested();
    // Close the forgot-password dialog.
    void forgotDialogCloseRequested();

private:
    // Who asked for a resend of the confirmation mail: the sign-up (a
    // message on the page) or the e-mail-not-verified dialog of the sign-in
    // (the dialog closes and says the mail went).
    enum class ResendFor { SignUp, SignIn };

    // The body of resendEmail and resendEmail1.
    QCoro::Task<> resendConfirmation(QString email, ResendFor asker);
    void setLoading(bool loading);
    // A request failed: spinner off, the failure's text in an alert, or
    // `whenAnswerLost` for a request whose answer was lost.
    void failed(std::exception_ptr error, const QString &whenAnswerLost);

    std::unique_ptr<LoginRepository> m_loginRepository;
    bool m_isLogin = true;
    bool m_isSignup = false;
    bool m_isLoading = false;
    int m_selectedItem = 0;
    QString m_dialCode = QStringLiteral("GB");
    bool m_hideLoginPassword = true;
    bool m_hideSignupPassword = true;
    bool m_hideConfirmPassword = true;
    std::function<bool(LoginForm)> m_validateForm;
    std::function<void(LoginForm)> m_saveForm;
};

Q_DECLARE_METATYPE(SignInRoute)
