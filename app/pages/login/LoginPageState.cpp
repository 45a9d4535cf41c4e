/*
 * Holds the sign-in and sign-up page's field texts and flags, checks them, and sends sign-in,
 * sign-up, resend and forgot-password requests through a LoginRepository made on first use. Each
 * request's result becomes signals that the page turns into dialogs or pushed pages. Every request
 * coroutine takes an AliveGuard before its first await and checks it afterwards before it touches
 * fields or emits. After a sign-in or sign-up, the stored session is forgotten when the user may
 * not enter; an entering sign-in records whether two-step confirmation is pending. Validator and
 * saver callbacks installed by the page replace the built-in checks.
 */
#include "pages/login/LoginPageState.h"

#include "global/AliveGuard.h"
#include "global/DebugConsole.h"
#include "global/LocalStorageService.h"
#include "model/JsonModel.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "networking/RequestFailure.h"
#include "widgets/LengthLimitingTextInputFormatter.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

// Writes only the character count to the debug console category, never the text itself. The email,
// phone and email-dialog validators call it.
void logLength(const QString &value)
{
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("value.length  ") + QString::number(LoginPageState::characterCount(value));
}

// Forgets the session that a sign-in or sign-up answer stored when its user
// may not enter, so that a restart cannot renew it into the home screen.
QCoro::Task<> forgetSession()
{
    // A failure is logged and swallowed, so the caller's routing and alerts still run after a
    // storage error.
    try {
        co_await LocalStorageService::clearSession();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The stored session could not be cleared:" << error.what();
    }
}

// Records whether a two-step confirmation is pending; the splash screen
// treats the session as absent while it is.
QCoro::Task<> markTwoStepPending(bool pending)
{
    // A failure here is logged and swallowed like in forgetSession, so the sign-in still reaches
    // its page.
    try {
        co_await LocalStorageService::setTwoStepPending(pending);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The two-step state could not be stored:" << error.what();
    }
}

} // namespace

LoginPageState::LoginPageState(QObject *parent)
    : QObject(parent)
{
}

LoginPageState::~LoginPageState() = default;

LoginRepository &LoginPageState::loginRepository()
{
    // Made on the first call and then kept for the state's whole life, so every request goes
    // through the same repository and its ApiBaseHelper.
    if (!m_loginRepository)
        m_loginRepository = std::make_unique<LoginRepository>(std::make_unique<ApiBaseHelper>());
    return *m_loginRepository;
}

void LoginPageState::setSelectedItem(int item)
{
    // changed() is emitted even when the value is unchanged.
    m_selectedItem = item;
    emit changed();
}

void LoginPageState::setDialCode(const QString &isoCode)
{
    // Unlike the other setters, this emits no changed(); the value is read only when a sign-up
    // request is built.
    m_dialCode = isoCode;
}

void LoginPageState::toggle()
{
    m_hideLoginPassword = !m_hideLoginPassword;
    emit changed();
}

void LoginPageState::toggleSign()
{
    m_hideSignupPassword = !m_hideSignupPassword;
    emit changed();
}

void LoginPageState::toggleConfirm()
{
    m_hideConfirmPassword = !m_hideConfirmPassword;
    emit changed();
}

void LoginPageState::showSignupForm()
{
    // Only the sign-in fields are emptied here; the sign-up fields keep their earlier text until
    // showLoginForm runs.
    loginUserController.clear();
    loginPasswordController.clear();
    m_isLogin = false;
    m_isSignup = true;
    emit changed();
}

void LoginPageState::showLoginForm()
{
    m_isLogin = true;
    m_isSignup = false;
    signupUsernameController.clear();
    signupEmailController.clear();
    signupPasswordController.clear();
    signupConfirmController.clear();
    phoneController.clear();
    emit changed();
}

void LoginPageState::returnToLogin()
{
    m_isSignup = false;
    m_isLogin = true;
    emit changed();
}

// Uses the same count as the length-limiting formatter, so the minimum-length checks and the
// field's limit measure text the same way.
int LoginPageState::characterCount(const QString &text)
{
    return LengthLimitingTextInputFormatter::characterCount(text);
}

std::optional<QString> LoginPageState::validateEmail(const QString &value)
{
    logLength(value);
    if (value.isEmpty())
        return QStringLiteral("Username is required");
    return std::nullopt;
}

std::optional<QString> LoginPageState::validateUsername(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("Username is required");
    return std::nullopt;
}

// The password validators write nothing of the text, not even its length.
std::optional<QString> LoginPageState::validatePassword(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("Password is required");
    // With 14 counted characters this returns the message; with 15 it returns nullopt.
    if (characterCount(value) < 15)
        return QStringLiteral("Password must be at least 15 characters");
    return std::nullopt;
}

std::optional<QString> LoginPageState::validateConfirmPassword(const QString &value) const
{
    // Compares with the sign-up password field's text as it is at the moment of the call.
    return validateConfirmPassword(value, signupPasswordController.text());
}

std::optional<QString> LoginPageState::validateConfirmPassword(const QString &value, const QString &password)
{
    // Checks run in order: empty, then length, then equality. A short confirmation that also
    // differs from the password reports the length message.
    if (value.isEmpty())
        return QStringLiteral("ConfrimPassword is required");
    if (characterCount(value) < 15)
        return QStringLiteral("ConfrimPassword must be at least 15 characters");
    if (value != password)
        return QStringLiteral("Password and ConfirmPassword must be same");
    return std::nullopt;
}

std::optional<QString> LoginPageState::validatePhoneNumber(const QString &value)
{
    logLength(value);
    if (value.isEmpty())
        return QStringLiteral("Phone Number is required");
    return std::nullopt;
}

const QString &LoginPageState::emailPattern()
{
    // Built once on first use and kept for the whole run, so the returned reference stays valid.
    static const QString pattern = QStringLiteral(
        R"(^(([^<>()[\]\\.,;:\s@\"]+(\.[^<>()[\]\\.,;:\s@\"]+)*)|(\".+\"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)");
    return pattern;
}

std::optional<QString> LoginPageState::validateEmailDialog(const QString &value)
{
    // \s takes every Unicode blank; "$" must be the very end (PCRE would also
    // let it match before a final line break).
    static const QRegularExpression expression(emailPattern(), QRegularExpression::UseUnicodePropertiesOption);
    logLength(value);
    if (value.isEmpty())
        return QStringLiteral("Email is required");
    const QRegularExpressionMatch match = expression.match(value);
    if (!match.hasMatch() || match.capturedStart(0) != 0 || match.capturedEnd(0) != value.size())
        return QStringLiteral("Invalid format. Please try again.");
    return std::nullopt;
}

bool LoginPageState::validateForm(LoginForm form)
{
    // An installed validator replaces all the built-in checks for every form.
    if (m_validateForm)
        return m_validateForm(form);
    switch (form) {
    case LoginForm::SignIn:
        // The && chain stops at the first failing validator, and only the true or false result is
        // kept; the messages are thrown away here.
        return !validateEmail(loginUserController.text()) && !validatePassword(loginPasswordController.text());
    case LoginForm::SignUp:
        return !validateEmail(signupEmailController.text()) && !validateUsername(signupUsernameController.text())
            && !validatePassword(signupPasswordController.text())
            && !validateConfirmPassword(signupConfirmController.text())
            && !validatePhoneNumber(phoneController.text());
    case LoginForm::ForgotPassword:
        return !validateEmailDialog(forgotEmailController.text());
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

void LoginPageState::saveForm(LoginForm form)
{
    // Without an installed saver this does nothing.
    if (m_saveForm)
        m_saveForm(form);
}

SignInRoute LoginPageState::signInRoute(std::optional<qint64> code, std::optional<qint64> userTypeId,
                                        std::optional<bool> towstepverification,
                                        std::optional<bool> emailVerification)
{
    // Checked first, so a refused code returns before the user type or any flag is read.
    if (!isAnsweredCode(code))
        return SignInRoute::Refused;
    // A missing flag compares unequal to true, so it counts as not verified.
    const bool verified = emailVerification == true;
    // User type 6 is checked before the two-step flag. For example, type 6 with two-step true and
    // verification false gives EmailNotVerified, not the two-step variant.
    if (userTypeId == 6)
        return verified ? SignInRoute::ChatDoctorPage : SignInRoute::EmailNotVerified;
    if (towstepverification == true)
        return verified ? SignInRoute::EditProfilePage : SignInRoute::EmailNotVerifiedTwoStep;
    return verified ? SignInRoute::HomePage : SignInRoute::EmailNotVerified;
}

SignInRoute LoginPageState::signInRoute(const ResponseLogin &answer)
{
    // A missing meta envelope gives a missing code.
    const std::optional<qint64> code = answer.meta ? answer.meta->code : std::nullopt;
    if (!answer.user)
        return signInRoute(code, std::nullopt, std::nullopt, std::nullopt);
    return signInRoute(code, answer.user->user_type_id, answer.user->towstepverification,
                       answer.user->emailVerification);
}

QString LoginPageState::sessionNotKeptText()
{
    return QStringLiteral("Ulvo could not save your sign-in in the system keyring. You stay signed in until Ulvo "
                          "closes; next time you will need to sign in again.");
}

void LoginPageState::setLoading(bool loading)
{
    m_isLoading = loading;
    emit changed();
}

void LoginPageState::failed(std::exception_ptr error, const QString &whenAnswerLost)
{
    // When the answer was lost, the caller's message replaces the failure's own text.
    const RequestFailure failure = RequestFailure::of("Request failed:", error);
    setLoading(false);
    emit alertRequested(failure.answerLost ? whenAnswerLost : failure.text);
}

QCoro::Task<> LoginPageState::submitLoginForm()
{
    // An invalid form returns before the save and before any request.
    if (!validateForm(LoginForm::SignIn))
        co_return;
    saveForm(LoginForm::SignIn);
    co_await onLoginButtonClick();
}

QCoro::Task<> LoginPageState::onLoginButtonClick()
{
    // Taken before the first await; each step after an await checks it before it touches the
    // state.
    AliveGuard alive(this);
    // Skipped when the spinner is already on, which avoids an extra changed().
    if (!m_isLoading)
        setLoading(true);

    RequestUser request;
    request.username = loginUserController.text();
    request.password = loginPasswordController.text();

    ResponseLogin answer;
    std::exception_ptr error;
    try {
        // The fields are read into the request before the await, so edits made while it is pending
        // do not change what was sent.
        answer = co_await loginRepository().login(std::move(request));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // A record of the wrong kind fails after the session writes it
        // started; a transport failure stored nothing.
        bool decoding = false;
        try {
            // Rethrowing only sorts the error by type; the original exception_ptr is still what
            // failed() receives.
            std::rethrow_exception(error);
        } catch (const JsonTypeError &) {
            decoding = true;
        } catch (...) {
        }
        if (decoding)
            co_await forgetSession();
        // A sign-in changes nothing on the server: one whose answer was lost
        // is simply tried again.
        if (alive)
            failed(error, FailureMessage::noAnswer());
        co_return;
    }

    const SignInRoute route = signInRoute(answer);
    // Only the three page routes count as entering.
    const bool enters = route == SignInRoute::ChatDoctorPage || route == SignInRoute::EditProfilePage
        || route == SignInRoute::HomePage;
    // A refused or unverified answer that carries a user has its session forgotten; an answer
    // without a user is left as it is. An entering route records two-step pending only for
    // EditProfilePage. Both awaits run before the alive check, so storage is settled even if the
    // page went away.
    if (!enters && answer.user)
        co_await forgetSession();
    else if (enters)
        co_await markTwoStepPending(route == SignInRoute::EditProfilePage);
    if (!alive)
        co_return;

    // An answer without its envelope is a refusal too (the route says so).
    setLoading(false);
    // Each route emits exactly one of the three signals.
    switch (route) {
    case SignInRoute::Refused:
        emit alertRequested(refusalText(answer));
        break;
    case SignInRoute::EmailNotVerified:
        emit emailNotVerifiedRequested(false);
        break;
    case SignInRoute::EmailNotVerifiedTwoStep:
        emit emailNotVerifiedRequested(true);
        break;
    case SignInRoute::ChatDoctorPage:
    case SignInRoute::EditProfilePage:
    case SignInRoute::HomePage:
        emit pageRequested(route);
        break;
    }
    if (alive)
        setLoading(false);
    // The session works now; tell the user when it will not outlast the run.
    if (enters && alive && !co_await LocalStorageService::credentialsKept() && alive)
        emit alertRequested(sessionNotKeptText());
}

QCoro::Task<> LoginPageState::onSignupButtonClick()
{
    AliveGuard alive(this);
    // Validation runs before the spinner turns on, so an invalid form never shows it.
    if (!validateForm(LoginForm::SignUp))
        co_return;
    saveForm(LoginForm::SignUp);
    if (!m_isLoading)
        setLoading(true);

    // Any value other than 1 names "General Wellness"; 0 is turned away just below, before
    // anything is sent.
    const QString userTypeName =
        m_selectedItem == 1 ? QStringLiteral("Respiratory") : QStringLiteral("General Wellness");
    // The spinner is already on here, so it is turned off again after the alert.
    if (m_selectedItem == 0) {
        emit alertRequested(userTypeRequiredText());
        setLoading(false);
        co_return;
    }

    RequestUser request;
    request.username = signupUsernameController.text();
    request.password = signupPasswordController.text();
    request.email = signupEmailController.text();
    request.user_type_name = userTypeName;
    request.mobileNo = phoneController.text();
    request.mobileCountryCode = m_dialCode;
    // The address is copied before the request, so the confirmation dialog still gets it after the
    // fields are emptied below.
    const QString email = signupEmailController.text();

    ResponseLogin answer;
    std::exception_ptr error;
    try {
        answer = co_await loginRepository().signup(std::move(request));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // The account may have been made: the user is told to look for its
        // mail before signing up again, which the server would refuse.
        if (alive)
            failed(error, signUpMayHaveArrivedText());
        co_return;
    }

    // A new account is not confirmed yet: the session its answer stored must
    // not let a restart past the mail confirmation.
    if (answer.user && answer.user->emailVerification != true)
        co_await forgetSession();
    if (!alive)
        co_return;

    // m_isLoading is written directly so that one changed() covers both the cleared fields and the
    // stopped spinner; the confirmation dialog is requested afterwards.
    if (isAnswered(answer)) {
        m_isLoading = false;
        signupUsernameController.clear();
        signupEmailController.clear();
        signupPasswordController.clear();
        signupConfirmController.clear();
        phoneController.clear();
        emit changed();
        emit confirmationRequested(email);
    } else {
        setLoading(false);
        emit alertRequested(refusalText(answer));
    }
    if (alive)
        setLoading(false);
}

QCoro::Task<> LoginPageState::resendEmail(QString email)
{
    // Returns the shared body's task directly; the address comes from the caller.
    return resendConfirmation(std::move(email), ResendFor::SignUp);
}

QCoro::Task<> LoginPageState::resendEmail1()
{
    // The sign-in field's text is read when this is called, not when the request is sent.
    return resendConfirmation(loginUserController.text(), ResendFor::SignIn);
}

QCoro::Task<> LoginPageState::resendConfirmation(QString email, ResendFor asker)
{
    AliveGuard alive(this);
    ResponseSendEmail answer;
    std::exception_ptr error;
    try {
        answer = co_await loginRepository().reSend(RequestSendEmail::now(email));
    } catch (...) {
        error = std::current_exception();
    }
    // The alive check comes before the error check, so a failure after the page went away shows
    // nothing.
    if (!alive)
        co_return;
    if (error) {
        // Unlike failed(), this has no lost-answer message and does not touch the spinner.
        emit alertRequested(RequestFailure::of("Request failed:", error).text);
        co_return;
    }
    if (!isAnswered(answer)) {
        emit alertRequested(refusalText(answer));
    } else if (asker == ResendFor::SignUp) {
        emit loginMessageRequested(QStringLiteral("Confirmation email has been resent!"));
    } else {
        // The e-mail-not-verified dialog closes first, then the resent message shows.
        emit closeTopRouteRequested();
        emit resentMessageRequested();
    }
}

void LoginPageState::getData()
{
    const QString email = signupEmailController.text();
    // With an empty sign-up email field, no resend starts. Otherwise the returned task is not
    // awaited, and getData returns while the resend is pending.
    if (!email.isEmpty())
        resendEmail(email);
}

QCoro::Task<> LoginPageState::sendForgotPasswordMail()
{
    AliveGuard alive(this);
    // An invalid address returns before the dialog closes or the field is saved.
    if (!validateForm(LoginForm::ForgotPassword))
        co_return;
    saveForm(LoginForm::ForgotPassword);
    // The dialog closes before the request is sent; the outcome comes back as a login message or
    // an alert.
    emit forgotDialogCloseRequested();

    ResponseSendEmail answer;
    std::exception_ptr error;
    try {
        answer = co_await loginRepository().sendForgotpassword(RequestSendEmail::now(forgotEmailController.text()));
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive)
        co_return;
    // The field is emptied whatever the answer.
    forgotEmailController.clear();
    // Emitted so that the emptied field is redrawn.
    emit changed();
    if (error) {
        emit alertRequested(RequestFailure::of("Request failed:", error).text);
        co_return;
    }
    if (isAnswered(answer))
        emit loginMessageRequested(QStringLiteral("An email has been sent to your inbox!"));
    else
        emit alertRequested(refusalText(answer));
}
