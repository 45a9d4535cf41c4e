// The sign-in and sign-up page against the local fake back end over real
// HTTP, with in-memory stores: where a sign-in leads, the "Login" button
// versus Enter, sign-up with its confirmation and resend, the resend of the
// e-mail-not-verified dialog, the forgot-password dialog, the session that a
// refused sign-in must not leave behind, failed requests and late answers.

#include "AwaitTask.h"
#include "LoadedLibraries.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "networking/RequestFailure.h"
#include "pages/login/DialogWithTextField.h"
#include "pages/login/LoginPage.h"
#include "pages/login/LoginPageState.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DialogRoute.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Form.h"
#include "widgets/Navigator.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PrimaryButton.h"
#include "widgets/TextFormField.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Tests the sign-in and sign-up page at two levels: a bare LoginPageState whose signals
// (pageRequested, emailNotVerifiedRequested, alertRequested) are caught with QSignalSpy after
// awaitTask runs one of its requests, and a Shell that builds a window, pushes the real page
// through a Navigator and clicks or types into it. Before each test, init creates a new
// LocalBackend and hands in-memory credential and preference stores to LocalStorageService. Each
// test sets canned answers per POST path with setOverride, then checks what the backend recorded
// and what the session holds. initTestCase installs a page maker that turns each SignInRoute into
// an empty named QWidget. cleanup runs pending deferred deletes before the backend stops.
const QString kPassword = QStringLiteral("UlvoDemoPass2026");
// The POST paths of the page's four requests; tests override answers on them and count the
// requests recorded against them with requestsTo.
const std::string kVerify = "/api/AdminProfile/verify";
const std::string kRegister = "/api/register/newuser";
const std::string kResend = "/api/ConfirmEmail/sendmemail";
const std::string kForgot = "/api/ConfirmEmail/sendmemailgorgotpwd";

// A user record of a sign-in answer; absent flags are left out.
FakeJson userRecord(int userTypeId, std::optional<bool> twoStep, std::optional<bool> verified)
{
    // The id 501 and token "tok501" are what the storage checks look for later: the user id comes
    // back as "501" and the token as "Bearer tok501". The expiry lies far in the future.
    FakeJson user{{"user_id", 501},
                  {"email", "crafted@ulvo.test"},
                  {"username", "crafted"},
                  {"user_type_id", userTypeId},
                  {"token", "tok501"},
                  {"refereshtoken", "ref501"},
                  {"refereshtokenExpiryTime", "2099-01-01T00:00:00"}};
    // A nullopt flag leaves the key out instead of writing false; the "no flags" row shows that
    // the page then treats the e-mail as not verified.
    if (twoStep)
        user["towstepverification"] = *twoStep;
    if (verified)
        user["emailVerification"] = *verified;
    return user;
}

// Builds the code-and-message block that answers carry under "meta", or send alone as a refusal
// body (the 401 and 403 rows).
FakeJson envelope(int code, const std::string &message)
{
    return FakeBackend::envelope(code, message);
}

// A text value of a request's JSON body (empty when it is no text).
QString textOf(const RecordedRequest &request, const char *key)
{
    // A body that is not an object, a missing key and a non-string value all give an empty
    // QString. A check against an empty typed field therefore passes whether the page sends "" or
    // leaves the key out.
    const FakeJson body = request.json();
    const auto it = body.is_object() ? body.find(key) : body.end();
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// signupAccepted compares a recorded request body against this dump text, so the page must send
// the same keys in the same serialised form.
QString jsonText(const FakeJson &json)
{
    return QString::fromStdString(json.dump());
}

// A window whose page stack holds the sign-in page, as the root view has it.
struct Shell
{
    // Declared first, so it is destroyed last, after the navigator.
    QWidget window;
    // Created without a parent; addWidget in the constructor puts it in the window's layout, which
    // gives it the window as parent.
    QStackedWidget *stack = new QStackedWidget;
    // Members are destroyed in reverse order, so the navigator goes before the window that holds
    // its stack.
    std::unique_ptr<Navigator> navigator;
    // A QPointer, so lateAnswerAfterThePageWentAway can see it turn null once the navigator has
    // had the page deleted.
    QPointer<LoginPage> page = new LoginPage;

    Shell()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
        navigator = std::make_unique<Navigator>(stack);
        // Registers this navigator globally; the destructor sets it back to null so a later test
        // never finds a navigator that no longer exists.
        Navigator::setRoot(navigator.get());
        // The sign-in page becomes the first entry of pages(), which seededUsersReachTheirPages
        // checks stays at the bottom.
        navigator->push(page);
        // The layout checks below (text fit, field alignment, corner pixel) run at this fixed
        // size.
        window.resize(1550, 800);
        window.show();
    }
    ~Shell() { Navigator::setRoot(nullptr); }

    LoginPageState *state() const { return page->state(); }
    QList<QWidget *> dialogs() const { return navigator->dialogs(); }
    // The last entry of the navigator's dialog list is taken as the one shown on top.
    QWidget *topDialog() const { return dialogs().isEmpty() ? nullptr : dialogs().last(); }

    // The message of the topmost alert (empty when the top is no alert).
    QString topAlertText() const
    {
        QWidget *dialog = topDialog();
        // Alerts are recognised by a QLabel named "alertMessage". Any other top dialog yields
        // empty text, which a QTRY_COMPARE keeps retrying until the alert appears.
        auto *label = dialog ? dialog->findChild<QLabel *>(QStringLiteral("alertMessage")) : nullptr;
        return label ? label->text() : QString();
    }
    bool topIsNotVerifiedDialog() const
    {
        QWidget *dialog = topDialog();
        // The e-mail-not-verified dialog is recognised by its ElevatedButton named "alertSend".
        return dialog && dialog->findChild<ElevatedButton *>(QStringLiteral("alertSend"));
    }
    void pressInTopDialog(const QString &buttonName) const
    {
        QWidget *dialog = topDialog();
        // QVERIFY in a void helper only returns from the helper; QTest still records the failure,
        // but the calling test goes on.
        QVERIFY(dialog);
        auto *button = dialog->findChild<ElevatedButton *>(buttonName);
        QVERIFY2(button, qPrintable(buttonName));
        button->click();
    }

    static void type(TextFormField *field, const QString &text)
    {
        QVERIFY(field);
        // Focusing first makes keyClicks arrive as typed keys, as a user's would, rather than
        // setting the text directly.
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    }

    void signIn(const QString &user, const QString &password)
    {
        type(page->loginUserField(), user);
        type(page->loginPasswordField(), password);
        // Clicks the QPushButton inside the PrimaryButton. loginButtonVersusEnter shows that this
        // path sends without the field validation that Enter runs.
        page->loginButton()->button()->click();
    }

    void chooseCondition(int index)
    {
        CustomDropdown *dropdown = page->conditionDropdown();
        // The overlay animates open; clicking only once progress reaches 1.0 means the row is at
        // its final place when hit at its centre.
        QTest::mouseClick(dropdown, Qt::LeftButton);
        QTRY_VERIFY(dropdown->overlay() && dropdown->overlay()->progress() == 1.0);
        // Row indexes count from zero, while the stored choice appears to be one higher: row 1
        // gives selectedItem() == 2 in switchingForms.
        QWidget *row = dropdown->overlay()->rows().at(index);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        // The choice closes the overlay; waiting for it means the next step sees the settled form.
        QTRY_VERIFY(!dropdown->overlay());
    }

    // Fills the sign-up form with valid entries (no condition).
    void fillSignup(const QString &email, const QString &username, const QString &password)
    {
        // The link is clicked only from sign-in; on sign-up the open form is filled as it is.
        if (!state()->isSignup())
            page->signupLink()->click();
        type(page->signupEmailField(), email);
        type(page->signupUsernameField(), username);
        type(page->signupPasswordField(), password);
        type(page->signupConfirmField(), password);
        // The phone field is not a TextFormField, so it is focused and typed into through its own
        // line edit.
        page->phoneField()->lineEdit()->setFocus();
        QTest::keyClicks(page->phoneField()->lineEdit(), "7400123459");
    }
};

} // namespace

// Each slot gets a new backend and new stores from init. Helpers either override answers per path
// or read session values back through LocalStorageService.
class LoginPageTest : public QObject
{
    Q_OBJECT

private:
    // Recreated for every test, so earlier overrides and recorded requests do not carry over;
    // reset in cleanup.
    std::unique_ptr<LocalBackend> m_backend;
    // Shared with LocalStorageService through useStores; tests also read its raw values to see
    // where a token went.
    std::shared_ptr<MemoryCredentialStore> m_credentials;
    std::shared_ptr<MemoryPreferences> m_preferences;

    FakeBackend &backend() { return m_backend->backend(); }

    // delayMs holds the answer back; lateAnswerAfterThePageWentAway uses 300 ms to take the page
    // away before the answer comes.
    void answer(const std::string &path, int status, const FakeJson &body, int delayMs = 0)
    {
        backend().setOverride("POST", path, FakeOverride{status, body.dump(), "application/json", delayMs});
    }

    // Fills every form of the page with valid entries and runs one of its
    // requests: "sign-in", "sign-up", "resend", "resend for sign-in" or
    // "forgot password".
    static void runOperation(LoginPageState &state, const QString &operation)
    {
        // Every controller is filled whatever the operation, so each of the five requests starts
        // from valid input without a page or widgets.
        state.loginUserController.setText("demo");
        state.loginPasswordController.setText(kPassword);
        state.signupEmailController.setText("fresh@ulvo.test");
        state.signupUsernameController.setText("fresh");
        state.signupPasswordController.setText("FreshPassword2026");
        state.signupConfirmController.setText("FreshPassword2026");
        state.phoneController.setText("7400 123459");
        // The condition is set directly on the state, bypassing the drop-down.
        state.setSelectedItem(2);
        state.forgotEmailController.setText("demo@ulvo.test");

        // Any text other than the first four, a misspelt one included, runs the forgot-password
        // request.
        if (operation == "sign-in")
            awaitTask(state.onLoginButtonClick());
        else if (operation == "sign-up")
            awaitTask(state.onSignupButtonClick());
        else if (operation == "resend")
            awaitTask(state.resendEmail("fresh@ulvo.test"));
        else if (operation == "resend for sign-in")
            awaitTask(state.resendEmail1());
        else
            awaitTask(state.sendForgotPasswordMail());
    }

    // Reads back through the service, not the raw store, so the checks see what the program itself
    // would load.
    std::optional<QString> storedUserId() { return awaitTask(LocalStorageService::getUserId()); }
    std::optional<QString> storedToken() { return awaitTask(LocalStorageService::getToken()); }
    bool twoStepPending() { return awaitTask(LocalStorageService::getTwoStepPending()); }
    bool sessionEmpty()
    {
        // The five session values; the two-step mark is not among them.
        // clearSessionKeepsPreferences checks it survives a clear.
        return !storedUserId() && !storedToken() && !awaitTask(LocalStorageService::getRefToken())
            && !awaitTask(LocalStorageService::getExpireDate())
            && !awaitTask(LocalStorageService::getUserTypeId());
    }

private slots:
    // The pages that sign-in opens are stand-ins named like the real ones:
    // the real home screen would start a whole session (device link, timers).
    void initTestCase()
    {
        // The maker is static, so it is set once for the whole test case and removed in
        // cleanupTestCase.
        LoginPage::setPageMaker([](SignInRoute route) -> QWidget * {
            auto *page = new QWidget;
            switch (route) {
            case SignInRoute::HomePage:
                page->setObjectName("HomePage");
                break;
            case SignInRoute::ChatDoctorPage:
                page->setObjectName("ChatDoctorPage");
                break;
            case SignInRoute::EditProfilePage:
                page->setObjectName("EditProfilePage");
                break;
            // Routes without a case here get a widget with an empty object name.
            default:
                break;
            }
            return page;
        });
    }

    void cleanupTestCase() { LoginPage::setPageMaker(nullptr); }

    void init()
    {
        // A new server per test, so overrides and recorded requests begin from nothing.
        m_backend = std::make_unique<LocalBackend>();
        m_credentials = std::make_shared<MemoryCredentialStore>();
        m_preferences = std::make_shared<MemoryPreferences>();
        // From here on every LocalStorageService call in this test reads and writes the in-memory
        // stores.
        LocalStorageService::useStores(m_preferences, m_credentials);
    }

    void cleanup()
    {
        // Pages, dialogs and clients are deleted later: let them go before the
        // server stops and waits for their kept-alive connections.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Runs only after the deferred deletes above, so no page or client still holds a
        // connection while the server stops.
        m_backend.reset();
    }

    void opensInSignInModeWithPasswordsHidden()
    {
        Shell shell;
        LoginPageState *state = shell.state();
        QVERIFY(state->isLogin());
        QVERIFY(!state->isSignup());
        // Only the sign-up form has a phone field: the sign-in form leaves the
        // phone library (with protobuf and abseil) on disk.
        QVERIFY(!libraryLoaded(QStringLiteral("libUlvoPhoneNumbers.so")));
        // All three hide flags start true, so each password field opens masked.
        QVERIFY(state->hideLoginPassword() && state->hideSignupPassword() && state->hideConfirmPassword());
        QVERIFY(shell.page->loginPasswordField()->obscureText());
        QCOMPARE(shell.page->loginPasswordField()->lineEdit()->echoMode(), QLineEdit::Password);
        // The sign-up fields are not built until the form is switched, so their accessors return
        // null before that.
        QVERIFY(!shell.page->signupEmailField());

        // The eye shows the text and hides it again.
        shell.page->findChild<QToolButton *>(QStringLiteral("loginPasswordEye"))->click();
        QCOMPARE(shell.page->loginPasswordField()->lineEdit()->echoMode(), QLineEdit::Normal);
        shell.page->findChild<QToolButton *>(QStringLiteral("loginPasswordEye"))->click();
        QCOMPARE(shell.page->loginPasswordField()->lineEdit()->echoMode(), QLineEdit::Password);

        shell.page->signupLink()->click();
        QVERIFY(shell.page->signupPasswordField()->obscureText());
        QVERIFY(shell.page->signupConfirmField()->obscureText());
        // The phone field and the state both report the default "GB" as soon as the sign-up form
        // exists.
        QCOMPARE(shell.page->phoneField()->mobileCountryCode(), QStringLiteral("GB"));
        QCOMPARE(state->dialCode(), QStringLiteral("GB"));
        // The phone library is loaded only once the sign-up form with its phone field has been
        // built.
        QVERIFY(libraryLoaded(QStringLiteral("libUlvoPhoneNumbers.so")));
    }

    // Where each combination of an answer leads, and what stays stored.
    void signInRouting_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<SignInRoute>("route");
        QTest::addColumn<QString>("message");      // of the alert, for a refusal
        QTest::addColumn<bool>("sessionKept");     // the answer's session stays stored
        QTest::addColumn<bool>("pending");

        // A successful answer: the user record under "user" and a code 1 envelope under "meta".
        auto ok = [](const FakeJson &user) {
            return jsonText(FakeJson{{"user", user}, {"meta", envelope(1, "Login successfully")}});
        };
        QTest::newRow("patient, verified") << 200 << ok(userRecord(1, false, true)) << SignInRoute::HomePage << ""
                                           << true << false;
        QTest::newRow("patient, not verified")
            << 200 << ok(userRecord(1, false, false)) << SignInRoute::EmailNotVerified << "" << false << false;
        // A patient with two-step sign-in goes to the profile page and leaves the two-step mark
        // set; this is the only row with pending true.
        QTest::newRow("two-step, verified") << 200 << ok(userRecord(1, true, true)) << SignInRoute::EditProfilePage
                                            << "" << true << true;
        QTest::newRow("two-step, not verified") << 200 << ok(userRecord(1, true, false))
                                                << SignInRoute::EmailNotVerifiedTwoStep << "" << false << false;
        QTest::newRow("doctor, verified") << 200 << ok(userRecord(6, false, true)) << SignInRoute::ChatDoctorPage
                                          << "" << true << false;
        // For user type 6 the two-step flag changes nothing: still the doctor page, and no pending
        // mark.
        QTest::newRow("doctor, verified, two-step")
            << 200 << ok(userRecord(6, true, true)) << SignInRoute::ChatDoctorPage << "" << true << false;
        // A doctor with two-step set and an unverified e-mail gets the plain not-verified route,
        // not the two-step one, so the signal's flag is false.
        QTest::newRow("doctor, not verified") << 200 << ok(userRecord(6, true, false))
                                              << SignInRoute::EmailNotVerified << "" << false << false;
        // A type other than 1 or 6 is routed like a patient.
        QTest::newRow("other type, verified") << 200 << ok(userRecord(3, false, true)) << SignInRoute::HomePage << ""
                                              << true << false;
        // Missing flags count as not verified.
        QTest::newRow("no flags") << 200 << ok(userRecord(1, std::nullopt, std::nullopt))
                                  << SignInRoute::EmailNotVerified << "" << false << false;
        QTest::newRow("no user record") << 200 << jsonText(FakeJson{{"meta", envelope(1, "Login successfully")}})
                                        << SignInRoute::EmailNotVerified << "" << false << false;
        // Code 0 refuses even though a user record came with it; the envelope's message becomes
        // the alert and nothing is stored.
        QTest::newRow("code 0 with a user record")
            << 200 << jsonText(FakeJson{{"user", userRecord(1, false, true)}, {"meta", envelope(0, "Account locked")}})
            << SignInRoute::Refused << "Account locked" << false << false;
        // A 401 status whose body is only the envelope still shows the server's message rather
        // than a general failure text.
        QTest::newRow("401 envelope") << 401 << jsonText(envelope(0, "Invalid username or password"))
                                      << SignInRoute::Refused << "Invalid username or password" << false << false;
        QTest::newRow("403 envelope") << 403 << jsonText(envelope(2, "Blocked")) << SignInRoute::Refused << "Blocked"
                                      << false << false;
    }

    void signInRouting()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(SignInRoute, route);
        QFETCH(QString, message);
        QFETCH(bool, sessionKept);
        QFETCH(bool, pending);
        // The status and body come from the row; the override's other fields are left at their
        // defaults.
        backend().setOverride("POST", kVerify, FakeOverride{status, body.toStdString()});

        // A bare state without a page: its outcome is read only from the three spied signals.
        LoginPageState state;
        QSignalSpy pages(&state, &LoginPageState::pageRequested);
        QSignalSpy notVerified(&state, &LoginPageState::emailNotVerifiedRequested);
        QSignalSpy alerts(&state, &LoginPageState::alertRequested);
        state.loginUserController.setText("crafted");
        state.loginPasswordController.setText(kPassword);
        // awaitTask waits for the sign-in task to finish, so every signal it sends has been caught
        // before the checks.
        awaitTask(state.onLoginButtonClick());

        QVERIFY(!state.isLoading());
        switch (route) {
        case SignInRoute::Refused:
            QCOMPARE(alerts.size(), 1);
            QCOMPARE(alerts.at(0).at(0).toString(), message);
            // A zero sum means neither a page nor the not-verified dialog was asked for.
            QCOMPARE(pages.size() + notVerified.size(), 0);
            break;
        case SignInRoute::EmailNotVerified:
        case SignInRoute::EmailNotVerifiedTwoStep:
            QCOMPARE(notVerified.size(), 1);
            // The signal's first argument is true only for the two-step variant of the
            // not-verified case.
            QCOMPARE(notVerified.at(0).at(0).toBool(), route == SignInRoute::EmailNotVerifiedTwoStep);
            QCOMPARE(pages.size() + alerts.size(), 0);
            break;
        default:
            QCOMPARE(pages.size(), 1);
            QCOMPARE(pages.at(0).at(0).value<SignInRoute>(), route);
            QCOMPARE(notVerified.size() + alerts.size(), 0);
        }

        // A refused sign-in leaves no session that a restart could renew.
        if (sessionKept) {
            // The token is stored with a "Bearer " prefix: "tok501" becomes "Bearer tok501".
            QCOMPARE(storedUserId(), std::optional<QString>("501"));
            QCOMPARE(storedToken(), std::optional<QString>("Bearer tok501"));
        } else {
            QVERIFY(sessionEmpty());
            // Checks the credential store directly as well, so a token kept there would be caught
            // even if the service read returned nothing.
            QVERIFY(!m_credentials->values().contains("token"));
        }
        // The pending mark is checked in every row: set only after the two-step patient sign-in,
        // clear in all others.
        QCOMPARE(twoStepPending(), pending);
    }

    // A sign-in whose session the keychain does not keep (locked, absent, not
    // answering) works for this run, and the user is told that it will not
    // be kept; nothing goes to the preferences file instead.
    void sessionNotKeptIsSaid_data()
    {
        QTest::addColumn<bool>("refusing");
        QTest::newRow("keychain keeps it") << false;
        QTest::newRow("keychain refuses") << true;
    }

    void sessionNotKeptIsSaid()
    {
        QFETCH(bool, refusing);
        // A normal successful sign-in answer; only the credential store's behaviour differs
        // between the rows.
        backend().setOverride(
            "POST", kVerify,
            FakeOverride{200, jsonText(FakeJson{{"user", userRecord(1, false, true)},
                                                {"meta", envelope(1, "Login successfully")}})
                                  .toStdString()});
        // Makes the in-memory credential store fail its operations for this row.
        m_credentials->setFailing(refusing);
        Shell shell;
        QSignalSpy pages(shell.state(), &LoginPageState::pageRequested);
        QSignalSpy alerts(shell.state(), &LoginPageState::alertRequested);
        shell.signIn("crafted", kPassword);
        // The Shell runs the request on the event loop, so the page change is awaited rather than
        // expected at once.
        QTRY_COMPARE(pages.size(), 1);
        QCOMPARE(pages.at(0).at(0).value<SignInRoute>(), SignInRoute::HomePage);
        if (refusing) {
            QTRY_COMPARE(alerts.size(), 1);
            // Checks both the signal and the alert actually shown, so the text reaches the user
            // and not just the signal.
            QCOMPARE(alerts.at(0).at(0).toString(), LoginPageState::sessionNotKeptText());
            QCOMPARE(shell.topAlertText(), LoginPageState::sessionNotKeptText());
        } else {
            // The page asked the same question before it finished.
            QTRY_VERIFY(!shell.state()->isLoading());
            QVERIFY(awaitTask(LocalStorageService::credentialsKept()));
            QCoreApplication::processEvents();
            QCOMPARE(alerts.size(), 0);
        }
        // The session works for this run either way.
        QCOMPARE(storedToken(), std::optional<QString>("Bearer tok501"));
        // The token is readable in both rows, yet it is in the credential store only when that
        // store works, so for the failing row it is held somewhere else for this run.
        QCOMPARE(m_credentials->values().contains("token"), !refusing);
        // No preference value may contain the token text, in either row.
        for (const QVariant &value : m_preferences->values())
            QVERIFY(!value.toString().contains(QStringLiteral("tok501")));
        // Stops the failure before the shell is torn down at the end of the scope.
        m_credentials->setFailing(false);
    }

    // The seeded users through the page: the page that opens goes on top of
    // the sign-in page, which keeps what was typed.
    void seededUsersReachTheirPages_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pageName"); // empty: the e-mail-not-verified dialog

        // Users that the local backend itself knows about; no override is set here, so its own
        // answers decide the route.
        QTest::newRow("demo by e-mail") << "demo@ulvo.test" << "HomePage";
        QTest::newRow("two-step") << "twostep" << "EditProfilePage";
        QTest::newRow("doctor") << "doctor" << "ChatDoctorPage";
        QTest::newRow("unverified") << "unverified" << "";
    }

    void seededUsersReachTheirPages()
    {
        QFETCH(QString, user);
        QFETCH(QString, pageName);
        Shell shell;
        shell.signIn(user, kPassword);
        // Checked right after the click: the request has not come back yet, so the button shows
        // its loading state.
        QVERIFY(shell.page->loginButton()->isLoading());

        if (pageName.isEmpty()) {
            QTRY_VERIFY(shell.topIsNotVerifiedDialog());
            // The not-verified dialog opens over the sign-in page without pushing a new page.
            QCOMPARE(shell.navigator->topPage(), shell.page.data());
            shell.pressInTopDialog("alertOk");
            QCOMPARE(shell.dialogs().size(), 0);
            // Closing the not-verified dialog leaves no session stored.
            QVERIFY(sessionEmpty());
        } else {
            QTRY_COMPARE(shell.navigator->topPage()->objectName(), pageName);
            // The new page goes on top; the sign-in page stays first in the stack.
            QCOMPARE(shell.navigator->pages().first(), shell.page.data());
            QCOMPARE(shell.dialogs().size(), 0);
            QVERIFY(storedToken().has_value());
        }
        QVERIFY(!shell.page->loginButton()->isLoading());
        // Both the controller and the visible field keep the typed user, so going back shows it.
        QCOMPARE(shell.state()->loginUserController.text(), user);
        QCOMPARE(shell.page->loginUserField()->lineEdit()->text(), user);
    }

    // The button sends the fields as typed; Enter in the password field
    // validates first and sends nothing while a message shows.
    void loginButtonVersusEnter_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("userMessage");
        QTest::addColumn<QString>("passwordMessage");

        QTest::newRow("both empty") << "" << "" << "Username is required" << "Password is required";
        // "UlvoDemoPass20" has 14 characters, one short of the 15-character minimum; kPassword has
        // 16.
        QTest::newRow("14-character password") << "demo" << "UlvoDemoPass20" << ""
                                               << "Password must be at least 15 characters";
    }

    void loginButtonVersusEnter()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, userMessage);
        QFETCH(QString, passwordMessage);
        Shell shell;
        Shell::type(shell.page->loginUserField(), user);
        Shell::type(shell.page->loginPasswordField(), password);

        // Enter in the password field validates both fields and shows each field's message under
        // it.
        QTest::keyClick(shell.page->loginPasswordField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(shell.page->loginUserField()->errorText().value_or(QString()), userMessage);
        QCOMPARE(shell.page->loginPasswordField()->errorText().value_or(QString()), passwordMessage);
        QVERIFY(shell.page->loginPasswordField()->errorLabel()->isVisible());
        QVERIFY(!shell.state()->isLoading());
        // A short wait gives any request that went out time to be recorded before asserting that
        // none did.
        QTest::qWait(50);
        QCOMPARE(backend().requestsTo(kVerify).size(), size_t(0));
        QCOMPARE(shell.dialogs().size(), 0);

        // The same invalid input through the button does reach the server.
        shell.page->loginButton()->button()->click();
        // The local backend refuses these credentials with this message, shown as an alert.
        QTRY_COMPARE(shell.topAlertText(), QStringLiteral("Invalid username or password"));
        const auto requests = backend().requestsTo(kVerify);
        QCOMPARE(requests.size(), size_t(1));
        // textOf returns empty for a missing key, so the "both empty" row passes whether empty
        // values are sent or left out.
        QCOMPARE(textOf(requests[0], "username"), user);
        QCOMPARE(textOf(requests[0], "password"), password);
        QVERIFY(!shell.page->loginButton()->isLoading());

        shell.pressInTopDialog("alertOk");
        QCOMPARE(shell.dialogs().size(), 0);
    }

    void enterWithValidFieldsSignsIn()
    {
        Shell shell;
        Shell::type(shell.page->loginUserField(), "demo");
        Shell::type(shell.page->loginPasswordField(), kPassword);
        // With valid fields, Enter signs in just as the button does.
        QTest::keyClick(shell.page->loginPasswordField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(shell.navigator->topPage()->objectName(), QStringLiteral("HomePage"));
    }

    // The links switch forms; each empties the fields of the form it leaves
    // (sign-in) or returns to (sign-up), and keeps the chosen condition.
    void switchingForms()
    {
        Shell shell;
        Shell::type(shell.page->loginUserField(), "demo");
        Shell::type(shell.page->loginPasswordField(), "secret");
        shell.page->signupLink()->click();
        QVERIFY(shell.state()->isSignup() && !shell.state()->isLogin());
        // Leaving sign-in empties its two fields.
        QCOMPARE(shell.state()->loginUserController.text(), QString());
        QCOMPARE(shell.state()->loginPasswordController.text(), QString());
        QCOMPARE(shell.page->form()->objectName(), QStringLiteral("signupForm"));

        shell.fillSignup("x@ulvo.test", "xuser", "LongEnoughPass123");
        // Row 1 of the drop-down is stored as 2.
        shell.chooseCondition(1);
        QCOMPARE(shell.state()->selectedItem(), 2);
        shell.page->loginLink()->click();
        QVERIFY(shell.state()->isLogin());
        // Returning to sign-in empties all five sign-up fields, the phone included.
        for (auto *controller : {&shell.state()->signupEmailController, &shell.state()->signupUsernameController,
                                 &shell.state()->signupPasswordController, &shell.state()->signupConfirmController,
                                 &shell.state()->phoneController})
            QCOMPARE(controller->text(), QString());
        // The condition survives the switch even though the sign-up fields were emptied.
        QCOMPARE(shell.state()->selectedItem(), 2);

        // Back on sign-up the drop-down shows its hint, the choice is kept.
        shell.page->signupLink()->click();
        // The rebuilt drop-down shows its hint label, not the kept choice.
        auto *hint = qobject_cast<QLabel *>(shell.page->conditionDropdown()->buttonContent());
        QVERIFY(hint);
        // The hint uses a typographic apostrophe and a single ellipsis character, which this
        // literal must match exactly.
        QCOMPARE(hint->text(), QStringLiteral("I’m managing…"));
        QCOMPARE(shell.state()->selectedItem(), 2);
    }

    // A sign-up that the server accepts: the request, the emptied fields, the
    // confirmation dialog, and its two actions.
    void signupAccepted_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("OK") << "confirmOk";
        QTest::newRow("RESEND") << "confirmResend";
    }

    void signupAccepted()
    {
        QFETCH(QString, action);
        Shell shell;
        shell.fillSignup("newbie@ulvo.test", "newbie", "NewbiePass2026xx");
        // Row 0 is sent as the user_type_name "Respiratory".
        shell.chooseCondition(0);
        // The number is read back as the field holds it, so the body check does not depend on how
        // the field formats what was typed.
        const QString shownNumber = shell.page->phoneField()->mobileNo();
        QVERIFY(!shownNumber.isEmpty());
        shell.page->signupButton()->button()->click();

        // The confirmation dialog is recognised by a child named "confirmDialog".
        QTRY_VERIFY(shell.topDialog() && shell.topDialog()->findChild<QWidget *>("confirmDialog"));
        const auto requests = backend().requestsTo(kRegister);
        QCOMPARE(requests.size(), size_t(1));
        // The recorded body must equal this text exactly: these six keys in this order, with the
        // country code "GB".
        QCOMPARE(QString::fromStdString(requests[0].body),
                 jsonText(FakeJson{{"username", "newbie"},
                                   {"password", "NewbiePass2026xx"},
                                   {"email", "newbie@ulvo.test"},
                                   {"user_type_name", "Respiratory"},
                                   {"mobileNo", shownNumber.toStdString()},
                                   {"mobileCountryCode", "GB"}}));
        // The fields are emptied while the confirmation dialog is still showing.
        for (TextFormField *field : {shell.page->signupEmailField(), shell.page->signupUsernameField(),
                                     shell.page->signupPasswordField(), shell.page->signupConfirmField()})
            QCOMPARE(field->lineEdit()->text(), QString());
        QCOMPARE(shell.page->phoneField()->mobileNo(), QString());
        QVERIFY(!shell.page->signupButton()->isLoading());
        // The new account is not confirmed: its session is not kept.
        QVERIFY(sessionEmpty());

        shell.pressInTopDialog(action);
        if (action == "confirmOk") {
            QCOMPARE(shell.dialogs().size(), 0);
        } else {
            // RESEND closes the confirmation dialog and opens an alert, so exactly one dialog is
            // left.
            QTRY_COMPARE(shell.topAlertText(), QStringLiteral("Confirmation email has been resent!"));
            const auto resends = backend().requestsTo(kResend);
            QCOMPARE(resends.size(), size_t(1));
            // The resend goes to the address just registered, under the key "EmailID".
            QCOMPARE(textOf(resends[0], "EmailID"), QStringLiteral("newbie@ulvo.test"));
            QCOMPARE(shell.dialogs().size(), 1);
            shell.pressInTopDialog("alertOk");
            QCOMPARE(shell.dialogs().size(), 0);
        }
        // Both actions end on the sign-in form.
        QVERIFY(shell.state()->isLogin());
        QCOMPARE(shell.page->form()->objectName(), QStringLiteral("loginForm"));
    }

    // Sign-ups that go no further: nothing missing reaches the server; the
    // server's refusal keeps what was typed.
    void signupNotAccepted_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<int>("condition"); // -1: none chosen
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("confirmMessage");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("wrongField"); // has the keyboard after the try (and its alert)

        // No condition chosen: an alert appears, the keyboard goes to the drop-down and nothing is
        // sent.
        QTest::newRow("no condition") << "fresh" << "FreshPassword2026" << -1 << "UserType is required" << "" << 0
                                      << "conditionDropdown";
        // A confirmation that differs by one digit gives a message under the confirmation field,
        // no alert, and no request.
        QTest::newRow("confirmation differs") << "fresh" << "FreshPassword2027" << 1 << ""
                                              << "Password and ConfirmPassword must be same" << 0
                                              << "signupConfirmField";
        // "demo" already exists on the server: one request goes out and the server's refusal shows
        // as an alert; the focus is not checked.
        QTest::newRow("user name taken") << "demo" << "FreshPassword2026" << 1 << "Username already exists" << ""
                                         << 1 << "";
    }

    void signupNotAccepted()
    {
        QFETCH(QString, username);
        QFETCH(QString, confirm);
        QFETCH(int, condition);
        QFETCH(QString, alert);
        QFETCH(QString, confirmMessage);
        QFETCH(int, requests);
        QFETCH(QString, wrongField);
        Shell shell;
        // The focus checks below need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(&shell.window));
        shell.fillSignup("fresh@ulvo.test", username, "FreshPassword2026");
        // Replaces the confirmation that fillSignup typed with this row's value.
        shell.state()->signupConfirmController.setText(confirm);
        if (condition >= 0)
            shell.chooseCondition(condition);
        // The focus is put on "Sign up" first, so the check can prove it moved away.
        shell.page->signupButton()->button()->setFocus(Qt::TabFocusReason);
        shell.page->signupButton()->button()->click();

        if (!alert.isEmpty()) {
            QTRY_COMPARE(shell.topAlertText(), alert);
            shell.pressInTopDialog("alertOk");
            QTRY_COMPARE(shell.dialogs().size(), 0);
        } else {
            // No alert is expected here; the short wait gives a stray request time to be recorded.
            QTest::qWait(50);
        }
        if (!wrongField.isEmpty()) {
            // The keyboard is on the wrong field, not left on "Sign up".
            auto *field = shell.page->findChild<QWidget *>(wrongField);
            QVERIFY(field);
            // isAncestorOf covers a drop-down or field whose inner widget holds the focus; the
            // message names the focused widget when the check fails.
            QTRY_VERIFY2(field == QApplication::focusWidget() || field->isAncestorOf(QApplication::focusWidget()),
                         QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
        }
        QCOMPARE(shell.page->signupConfirmField()->errorText().value_or(QString()), confirmMessage);
        QCOMPARE(int(backend().requestsTo(kRegister).size()), requests);
        QVERIFY(!shell.state()->isLoading());
        QVERIFY(!shell.page->signupButton()->isLoading());
        // What was typed stays after every one of these failures, and the form stays on sign-up.
        QCOMPARE(shell.state()->signupUsernameController.text(), username);
        QCOMPARE(shell.state()->signupEmailController.text(), QStringLiteral("fresh@ulvo.test"));
        QVERIFY(shell.state()->isSignup());
    }

    // "Send" of the e-mail-not-verified dialog resends for the sign-in text.
    void resendFromNotVerifiedDialog_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    void resendFromNotVerifiedDialog()
    {
        QFETCH(bool, accepted);
        // Only the refused row overrides the resend; the accepted row uses the local backend's own
        // answer.
        if (!accepted)
            answer(kResend, 200, FakeJson{{"meta", envelope(0, "Too many mails today")}});
        Shell shell;
        shell.signIn("unverified", kPassword);
        QTRY_VERIFY(shell.topIsNotVerifiedDialog());

        shell.pressInTopDialog("alertSend");
        // The dialog stays while the request runs.
        QVERIFY(shell.topIsNotVerifiedDialog());
        if (accepted) {
            QTRY_COMPARE(shell.topAlertText(), QStringLiteral("Confirmation email has been resent!"));
            // On success the not-verified dialog is gone and only the alert remains.
            QCOMPARE(shell.dialogs().size(), 1);
            shell.pressInTopDialog("alertOk");
            QCOMPARE(shell.dialogs().size(), 0);
        } else {
            QTRY_COMPARE(shell.topAlertText(), QStringLiteral("Too many mails today"));
            // On refusal the alert sits over the not-verified dialog, which comes back on top once
            // the alert is closed.
            QCOMPARE(shell.dialogs().size(), 2);
            shell.pressInTopDialog("alertOk");
            QCOMPARE(shell.dialogs().size(), 1);
            QVERIFY(shell.topIsNotVerifiedDialog());
        }
        const auto resends = backend().requestsTo(kResend);
        QCOMPARE(resends.size(), size_t(1));
        // EmailID carries the sign-in user text "unverified", not an e-mail address.
        QCOMPARE(textOf(resends[0], "EmailID"), QStringLiteral("unverified"));
        // The timestamp ends in ".000Z": zero milliseconds and the UTC mark.
        QVERIFY(textOf(resends[0], "Created_DateTime").endsWith(".000Z"));
    }

    // The dialog closes before its request goes out; the field is emptied
    // whatever the answer.
    void forgotPasswordSent_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("registered") << "demo@ulvo.test" << "An email has been sent to your inbox!";
        QTest::newRow("unknown") << "nobody@ulvo.test" << "This email address is not registered with us";
    }

    void forgotPasswordSent()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        Shell shell;
        shell.page->forgotLink()->click();
        // The dialog exists as soon as the link is clicked.
        QVERIFY(shell.page->forgotDialog());
        Shell::type(shell.page->forgotContent()->emailField(), address);
        shell.page->forgotContent()->retrieveButton()->click();
        // Checked right after the click, before any answer: the dialog is either gone or already
        // finishing.
        QVERIFY(!shell.page->forgotDialog() || shell.page->forgotDialog()->isFinished());
        QCOMPARE(shell.dialogs().size(), 0);

        // The message differs by answer, registered or not, but both arrive as an alert.
        QTRY_COMPARE(shell.topAlertText(), message);
        const auto requests = backend().requestsTo(kForgot);
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(textOf(requests[0], "EmailID"), address);
        // The field is emptied whatever the answer.
        QCOMPARE(shell.state()->forgotEmailController.text(), QString());
        shell.pressInTopDialog("alertOk");
        QCOMPARE(shell.dialogs().size(), 0);
        QVERIFY(shell.state()->isLogin());

        shell.page->forgotLink()->click();
        // Reopened, the dialog starts empty because the controller was emptied.
        QCOMPARE(shell.page->forgotContent()->emailField()->lineEdit()->text(), QString());
    }

    void forgotPasswordInvalid_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Email is required";
        QTest::newRow("no at sign") << "demo" << "Invalid format. Please try again.";
        // "ulvo.t" ends in a one-letter label, which the check rejects as a bad format.
        QTest::newRow("last label one letter") << "demo@ulvo.t" << "Invalid format. Please try again.";
    }

    // Invalid input: the message under the field, the dialog stays, nothing
    // is sent (by the button and by Enter alike).
    void forgotPasswordInvalid()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        Shell shell;
        shell.page->forgotLink()->click();
        TextFormField *field = shell.page->forgotContent()->emailField();
        Shell::type(field, address);

        // The button and Return give the same message, and neither sends anything.
        shell.page->forgotContent()->retrieveButton()->click();
        QCOMPARE(field->errorText().value_or(QString()), message);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QCOMPARE(field->errorText().value_or(QString()), message);
        QTest::qWait(50);
        QCOMPARE(backend().requestsTo(kForgot).size(), size_t(0));
        QCOMPARE(shell.dialogs().size(), 1);
        QVERIFY(shell.page->forgotDialog());
        // The invalid text stays in the controller while the dialog stays open.
        QCOMPARE(shell.state()->forgotEmailController.text(), address);
    }

    void forgotPasswordKeepsTheKeyboardAfterAnError_data()
    {
        QTest::addColumn<bool>("fromTheButton"); // "Retrieve Password" pressed with Space, else Return in the field
        QTest::newRow("Return in the field") << false;
        QTest::newRow("the button") << true;
    }

    // After the message under the field the keyboard is still in the dialog:
    // typing mends the address and Escape closes it.
    void forgotPasswordKeepsTheKeyboardAfterAnError()
    {
        QFETCH(bool, fromTheButton);
        Shell shell;
        QVERIFY(QTest::qWaitForWindowActive(&shell.window));
        shell.page->forgotLink()->click();
        QPointer<DialogRoute> dialog = shell.page->forgotDialog();
        TextFormField *field = shell.page->forgotContent()->emailField();
        // The e-mail field has the keyboard as soon as the dialog opens.
        QTRY_COMPARE(QApplication::focusWidget(), field->lineEdit());
        QTest::keyClicks(field->lineEdit(), QStringLiteral("demo"));
        const QString message = QStringLiteral("Invalid format. Please try again.");
        if (fromTheButton) {
            // Tab moves from the field to "Retrieve Password", which Space then presses.
            QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), shell.page->forgotContent()->retrieveButton());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        } else {
            QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        }
        QCOMPARE(field->errorText().value_or(QString()), message);
        // The keyboard is in the field, which a screen reader reads with
        // its message.
        QWidget *focus = QApplication::focusWidget();
        QCOMPARE(focus, field->lineEdit());
        // A screen reader gets the error message as the field's accessible description.
        QCOMPARE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Description), message);
        QTest::keyClicks(focus, QStringLiteral("@ulvo.test"));
        // The new keys add to the text already there: "demo" plus "@ulvo.test".
        QCOMPARE(shell.state()->forgotEmailController.text(), QStringLiteral("demo@ulvo.test"));
        // Escape closes the dialog; the QPointer turns null once the dialog is deleted.
        QTest::keyClick(focus, Qt::Key_Escape);
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(backend().requestsTo(kForgot).size(), size_t(0));
    }

    // A click outside closes the forgot-password dialog; its text stays for
    // the next time.
    void forgotPasswordClosedOutsideKeepsText()
    {
        Shell shell;
        shell.page->forgotLink()->click();
        Shell::type(shell.page->forgotContent()->emailField(), "half@ul");
        DialogRoute *dialog = shell.page->forgotDialog();
        // Clicks near the route's top-left corner, outside the card.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(shell.dialogs().size(), 0);
        QCOMPARE(backend().requestsTo(kForgot).size(), size_t(0));

        shell.page->forgotLink()->click();
        // Reopened after an outside click, the dialog still holds the half-typed address.
        QCOMPARE(shell.page->forgotContent()->emailField()->lineEdit()->text(), QStringLiteral("half@ul"));
    }

    // A request that fails on the way: the spinner goes, the failure's text
    // shows, and nothing is left stored.
    void failedRequests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("message");

        const QString down = QStringLiteral("Error During Communication: No Internet connection");
        const QString status500 =
            QStringLiteral("Error During Communication: Error occured while Communication with Server with StatusCode : 500");
        // Two rows for each of the five operations: the server stopped, and status 500.
        for (const char *operation : {"sign-in", "sign-up", "resend", "resend for sign-in", "forgot password"}) {
            QTest::addRow("%s, server down", operation) << operation << true << down;
            QTest::addRow("%s, status 500", operation) << operation << false << status500;
        }
        // The request went out whole and its connection closed: the server
        // may have done it. A sign-in changes nothing, and is simply tried
        // again; the account of a sign-up may exist; a mail may have gone.
        const QString lost = RequestFailure::mayHaveArrived;
        // A sign-in whose connection closed gets noAnswer; a sign-up gets its own text, and the
        // three mail requests share mayHaveArrived.
        QTest::newRow("sign-in, closed after the request") << "sign-in" << false << FailureMessage::noAnswer();
        QTest::newRow("sign-up, closed after the request")
            << "sign-up" << false << LoginPageState::signUpMayHaveArrivedText();
        for (const char *operation : {"resend", "resend for sign-in", "forgot password"})
            QTest::addRow("%s, closed after the request", operation) << operation << false << lost;
    }

    void failedRequests()
    {
        QFETCH(QString, operation);
        QFETCH(bool, serverDown);
        QFETCH(QString, message);
        // There is no column for these rows, so they are told apart by the end of their data tag.
        const bool closed = QByteArray(QTest::currentDataTag()).endsWith("closed after the request");
        // A stopped server means no connection at all, which gives the "No Internet connection"
        // text.
        if (serverDown)
            backend().stop();
        else if (closed)
            for (const auto &path : {kVerify, kRegister, kResend, kForgot})
                backend().setOverride("POST", path, FakeOverride{200, R"({"meta":{"code":1}})", "application/json", 0, true});
        else
            for (const auto &path : {kVerify, kRegister, kResend, kForgot})
                answer(path, 500, FakeJson{{"error", "boom"}});

        LoginPageState state;
        QSignalSpy alerts(&state, &LoginPageState::alertRequested);
        runOperation(state, operation);

        // Exactly one alert: a failure is reported once, not also as a refusal.
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.at(0).at(0).toString(), message);
        QVERIFY(!state.isLoading());
        QVERIFY(sessionEmpty());
        // A failed sign-up keeps what was typed.
        if (operation == "sign-up")
            QCOMPARE(state.signupUsernameController.text(), QStringLiteral("fresh"));
        // The forgot-password field is emptied even when the request fails.
        if (operation == "forgot password")
            QCOMPARE(state.forgotEmailController.text(), QString());
        // Each went out once.
        if (!serverDown) {
            size_t sent = 0;
            for (const auto &path : {kVerify, kRegister, kResend, kForgot})
                sent += backend().requestsTo(path).size();
            QCOMPARE(sent, size_t(1));
        }
    }

    // A refusal that says nothing (no message, an empty one, no envelope at
    // all) still shows an alert with words: the general sentence.
    void refusalWithoutAMessage_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        // Three bodies for each of the five operations: code 0 with no message, an empty message,
        // and no "meta" at all.
        for (const char *operation : {"sign-in", "sign-up", "resend", "resend for sign-in", "forgot password"}) {
            QTest::addRow("%s, code 0 alone", operation) << operation << QByteArray(R"({"meta":{"code":0}})");
            QTest::addRow("%s, an empty message", operation)
                << operation << QByteArray(R"({"meta":{"code":0,"message":""}})");
            QTest::addRow("%s, no envelope", operation) << operation << QByteArray("{}");
        }
    }

    void refusalWithoutAMessage()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        // Every path gives the same body, so whichever request the row runs meets it.
        for (const auto &path : {kVerify, kRegister, kResend, kForgot})
            backend().setOverride("POST", path, FakeOverride{200, body.toStdString(), "application/json"});

        LoginPageState state;
        QSignalSpy alerts(&state, &LoginPageState::alertRequested);
        QSignalSpy pages(&state, &LoginPageState::pageRequested);
        runOperation(state, operation);

        QCOMPARE(alerts.size(), 1);
        // Each of the three bodies falls back to the general sentence.
        QCOMPARE(alerts.at(0).at(0).toString(), FailureMessage::somethingWentWrong);
        QCOMPARE(pages.size(), 0);
        QVERIFY(!state.isLoading());
        QVERIFY(sessionEmpty());
    }

    // An answer that cannot be read (not JSON, a value of the wrong kind,
    // larger than the 16 MB limit): a plain sentence shows, the details go to
    // the diagnostic output with what they quote of the answer masked, no
    // page or dialog follows from an answer that was not read, and a session
    // that the user record started to store before the bad value is cleared
    // again.
    void unreadableSignInAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail"); // in the diagnostic output

        FakeJson badFlag = userRecord(1, false, true);
        // The flag holds text instead of a bool; the detail expects the key's name in the log.
        badFlag["emailVerification"] = "yes";
        QTest::newRow("flag of the wrong kind")
            << jsonText(FakeJson{{"user", badFlag}, {"meta", envelope(1, "Login successfully")}}).toUtf8()
            << "emailVerification";
        QTest::newRow("not JSON") << QByteArray("<html>maintenance</html>") << "parse error";
        QTest::newRow("cut off inside the token")
            << QByteArray("{\"user\":{\"user_id\":7,\"token\":\"eyJhbGciOiJIUzI1NiJ9.secret") << "last read: '***'";
        // Read, it would lead to the e-mail-not-verified dialog (code 1, no
        // user). Random letters: the fake server compresses what compresses.
        QByteArray padding(16 * 1024 * 1024, Qt::Uninitialized);
        // A fixed seed gives the same padding on every run.
        QRandomGenerator random(5);
        for (char &letter : padding)
            letter = char('a' + random.bounded(26));
        QTest::newRow("larger than 16 MB")
            << QByteArray("{\"meta\":{\"code\":1},\"padding\":\"") + padding + "\"}" << "larger than 16777216 bytes";
    }

    void unreadableSignInAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        backend().setOverride("POST", kVerify, FakeOverride{200, body.toStdString()});
        LoginPageState state;
        QSignalSpy alerts(&state, &LoginPageState::alertRequested);
        QSignalSpy pages(&state, &LoginPageState::pageRequested);
        QSignalSpy notVerified(&state, &LoginPageState::emailNotVerifiedRequested);
        state.loginUserController.setText("crafted");
        state.loginPasswordController.setText(kPassword);
        // Static, because a lambda without captures is needed to pass as a QtMessageHandler, and
        // such a lambda can only reach data with static storage.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { logged.append(message); });
        awaitTask(state.onLoginButtonClick());
        // Restored right after the call, so only messages from this sign-in are captured.
        qInstallMessageHandler(previous);

        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.at(0).at(0).toString(), QStringLiteral("The server sent an answer that could not be read."));
        QCOMPARE(pages.size(), 0);
        QCOMPARE(notVerified.size(), 0);
        QVERIFY(!state.isLoading());
        // Holds for the bad-flag row too, where the user record had started to store a session
        // before the bad value.
        QVERIFY(sessionEmpty());
        const QString output = logged.join(QLatin1Char('\n'));
        QVERIFY2(output.contains(detail), qPrintable(output.left(400)));
        // The token's last part, "secret", must not appear anywhere in the log.
        QVERIFY2(!output.contains(QStringLiteral("secret")), qPrintable(output.left(400)));
    }

    // Clearing the session removes its five values and nothing else; the
    // two-step mark comes and goes.
    void clearSessionKeepsPreferences()
    {
        awaitTask(LocalStorageService::setToken("Bearer t"));
        awaitTask(LocalStorageService::setRefToken("r"));
        awaitTask(LocalStorageService::setExpireDate("2099-01-01T00:00:00"));
        awaitTask(LocalStorageService::setUserId("7"));
        awaitTask(LocalStorageService::setUserTypeId("1"));
        // The location name is a preference, not a session value, so a clear must keep it.
        awaitTask(LocalStorageService::setLocationName("London"));
        awaitTask(LocalStorageService::setTwoStepPending(true));
        QVERIFY(twoStepPending());
        // The mark is stored as the text "true" under PREF_TWOSTEP_PENDING.
        QCOMPARE(m_preferences->values().value("PREF_TWOSTEP_PENDING").toString(), QStringLiteral("true"));

        awaitTask(LocalStorageService::clearSession());
        QVERIFY(sessionEmpty());
        // After a clear the credential store is empty.
        QVERIFY(m_credentials->values().isEmpty());
        QCOMPARE(awaitTask(LocalStorageService::getLocationName()), std::optional<QString>("London"));
        // clearSession leaves the two-step mark in place.
        QVERIFY(twoStepPending());

        awaitTask(LocalStorageService::setTwoStepPending(false));
        QVERIFY(!twoStepPending());
        // Setting the mark false removes its key rather than writing "false".
        QVERIFY(!m_preferences->values().contains("PREF_TWOSTEP_PENDING"));
        // Only the location key is left in the preferences.
        QCOMPARE(m_preferences->values().keys(), QStringList{"PREF_LOCATIONNAME"});
    }

    // On the page: the "Login" button is alive again after a failure.
    void failedSignInLeavesAWorkingButton()
    {
        Shell shell;
        // Stopped after the shell is built, so the page opens normally and only the sign-in fails.
        backend().stop();
        shell.signIn("demo", kPassword);
        QTRY_COMPARE(shell.topAlertText(), QStringLiteral("Error During Communication: No Internet connection"));
        QVERIFY(!shell.page->loginButton()->isLoading());
        // The button is both out of its loading state and enabled, so it can be pressed again.
        QVERIFY(shell.page->loginButton()->button()->isEnabled());
        shell.pressInTopDialog("alertOk");
        QCOMPARE(shell.dialogs().size(), 0);
    }

    // Typing starts in the form at once: the user field has the keyboard
    // when the page opens, and again after each switch of forms.
    void keyboardStartsInTheForm()
    {
        Shell shell;
        QVERIFY(QTest::qWaitForWindowActive(&shell.window));
        // The keyboard lands in the user field without any click.
        QTRY_COMPARE(QApplication::focusWidget(), shell.page->loginUserField()->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("demo"));
        QCOMPARE(shell.page->loginUserField()->lineEdit()->text(), QStringLiteral("demo"));
        // Tab: the password, then its eye, which shows the keyboard's ring.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shell.page->loginPasswordField()->lineEdit());
        auto *eye = shell.page->findChild<QToolButton *>(QStringLiteral("loginPasswordEye"));
        // A picture of the eye taken while it has no focus, compared below with one taken while it
        // has.
        const QImage plainEye = eye->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), eye);
        // Any difference between the two pictures counts as the visible focus ring.
        QVERIFY(eye->grab().toImage() != plainEye);
        // Space on the focused eye shows the password, as a click does.
        QTest::keyClick(eye, Qt::Key_Space);
        QCOMPARE(shell.page->loginPasswordField()->lineEdit()->echoMode(), QLineEdit::Normal);

        shell.page->signupLink()->click();
        // Each form switch moves the keyboard to that form's first field.
        QTRY_COMPARE(QApplication::focusWidget(), shell.page->signupEmailField()->lineEdit());
        shell.page->loginLink()->click();
        QTRY_COMPARE(QApplication::focusWidget(), shell.page->loginUserField()->lineEdit());
    }

    // The longest password the fields take shows whole: its first character
    // is still in the field when the last one has been typed.
    void passwordsFitTheirFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("password");
        QTest::newRow("sign-in, the demo password") << "loginPasswordField" << kPassword;
        QTest::newRow("sign-in, 20 characters") << "loginPasswordField" << QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
        QTest::newRow("sign-up, 20 characters") << "signupPasswordField" << QStringLiteral("MMMMMMMMMMMMMMMMMMMM");
        QTest::newRow("confirmation, 20 characters") << "signupConfirmField" << QStringLiteral("MMMMMMMMMMMMMMMMMMMM");
    }

    void passwordsFitTheirFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, password);
        Shell shell;
        // The sign-up fields exist only after switching to that form.
        if (field != QStringLiteral("loginPasswordField"))
            shell.page->signupLink()->click();
        auto *input = shell.page->findChild<TextFormField *>(field);
        QVERIFY(input && input->obscureText());
        Shell::type(input, password);
        QCOMPARE(input->lineEdit()->text(), password);
        QLineEdit *edit = input->lineEdit();
        // Were the text scrolled, the left edge would fall on a later character.
        QCOMPARE(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 3, edit->height() / 2)), 0);
        // A press 3 pixels inside the right edge must fall after the last character, at position
        // 20 for the 20-character rows, so the whole text shows.
        QCOMPARE(edit->cursorPositionAt(QPoint(edit->contentsRect().right() - 3, edit->height() / 2)),
                 int(password.size()));
    }

    // The sign-up phone field's box lines up with the boxes of the fields
    // above it, on both sides.
    void phoneFieldLinesUpWithTheOtherFields()
    {
        Shell shell;
        shell.page->signupLink()->click();
        // Lets the new form lay itself out before the geometries are read.
        QCoreApplication::processEvents();
        const auto box = [&](QWidget *inner) {
            // The line edit's parent is taken as the field's visible box.
            QWidget *frame = inner->parentWidget();
            return QRect(frame->mapTo(shell.page, QPoint(0, 0)), frame->size());
        };
        const QRect email = box(shell.page->signupEmailField()->lineEdit());
        const QRect confirm = box(shell.page->signupConfirmField()->lineEdit());
        QWidget *phone = shell.page->phoneField();
        const QRect phoneBox(phone->mapTo(shell.page, QPoint(0, 0)), phone->size());
        QCOMPARE(confirm.left(), email.left());
        QCOMPARE(phoneBox.left(), email.left());
        // The phone field's own rectangle must share both edges with the e-mail field's box.
        QCOMPARE(phoneBox.right(), email.right());
    }

    // The page's dialogs are the program's one dialog: dimmed window at 20 %,
    // round corners, their own sizes, one backdrop, and a way out by keyboard.
    void dialogsOfThePage_data()
    {
        QTest::addColumn<QString>("dialog");
        // A zero width or height leaves that side unchecked.
        QTest::addColumn<QSize>("size");     // the card's; an empty height: the content's
        QTest::addColumn<bool>("backToLogin"); // Escape answers "OK", which returns to sign-in
        QTest::newRow("forgot password") << "forgot" << QSize(600, 300) << false;
        QTest::newRow("check your inbox") << "confirm" << QSize(540, 0) << true;
        QTest::newRow("resent") << "resent" << QSize(0, 0) << false;
    }

    void dialogsOfThePage()
    {
        QFETCH(QString, dialog);
        QFETCH(QSize, size);
        QFETCH(bool, backToLogin);
        Shell shell;
        QVERIFY(QTest::qWaitForWindowActive(&shell.window));
        shell.page->signupLink()->click();
        QPointer<DialogRoute> shown;
        // The dialogs are opened through the page's own methods, not by user action.
        if (dialog == QStringLiteral("forgot"))
            shown = shell.page->displayDialog();
        else if (dialog == QStringLiteral("confirm"))
            shown = shell.page->showAlertDialogForConfirm(QStringLiteral("new@ulvo.test"));
        else
            shown = shell.page->showAlertDialog1Login();
        QVERIFY(shown && shown->isVisible());
        QVERIFY(qobject_cast<OverlayDialog *>(shown.data()));
        // Alpha 51 of 255 is the 20 % black (0.2 × 255 = 51).
        QCOMPARE(shown->barrierColor(), QColor(0, 0, 0, 51));
        QCOMPARE(shown->cornerRadius(), 10.0);
        if (size.width() > 0)
            QCOMPARE(shown->cardGeometry().width(), size.width());
        if (size.height() > 0)
            QCOMPARE(shown->cardGeometry().height(), size.height());
        // The keyboard is inside the dialog as soon as it opens.
        QVERIFY(shown->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(shown.isNull());
        QCOMPARE(shell.dialogs().size(), 0);
        // Only the confirmation dialog's Escape returns to sign-in; the others leave the sign-up
        // form opened at the start.
        QCOMPARE(shell.state()->isLogin(), backToLogin);
    }

    // A refusal shown over the forgot-password request's alert and the like:
    // however many alerts, the window is dimmed once.
    void stackedAlertsDimTheWindowOnce()
    {
        Shell shell;
        shell.page->displayDialog();
        // Two dialogs at once: the forgot-password dialog and an alert over it.
        shell.page->showAlertDialog1Login();
        QCoreApplication::processEvents();
        const QImage image = shell.window.grab().toImage();
        // The page's background (0xE9ECF5) under black at 20 %.
        const QColor corner = image.pixelColor(3, 3);
        // One 20 % dimming turns blue 0xF5 = 245 into 196; dimming twice would give about 157, far
        // outside the tolerance of 1.
        QVERIFY2(qAbs(corner.blue() - qRound(0xF5 * 0.8)) <= 1, qPrintable(corner.name()));
    }

    // An answer that arrives after the page went away is dropped.
    void lateAnswerAfterThePageWentAway_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("page replaced") << false;
        QTest::newRow("page deleted") << true;
    }

    void lateAnswerAfterThePageWentAway()
    {
        QFETCH(bool, deleted);
        const FakeJson ok{{"user", userRecord(1, false, true)}, {"meta", envelope(1, "Login successfully")}};
        // The answer is held back 300 ms, enough to take the page away first.
        answer(kVerify, 200, ok, 300);
        Shell shell;
        shell.signIn("demo", kPassword);
        // The request is still running when the page is taken away.
        QVERIFY(shell.state()->isLoading());
        if (deleted) {
            auto *other = new QWidget;
            other->setObjectName("other");
            // Pushes another page, removes the sign-in page and runs the deferred deletes, so the
            // page object is really gone.
            shell.navigator->push(other);
            shell.navigator->removeRoute(shell.page);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!shell.page);
        } else {
            auto *other = new QWidget;
            other->setObjectName("other");
            // The other row replaces every page, removing the sign-in page from the stack.
            shell.navigator->replaceAll(other);
        }
        // The request did reach the server, so an answer will come.
        QTRY_COMPARE(backend().requestsTo(kVerify).size(), size_t(1));
        // 600 ms is twice the 300 ms delay, so the answer has arrived and been handled before the
        // checks.
        QTest::qWait(600);
        QCOMPARE(shell.navigator->topPage()->objectName(), QStringLiteral("other"));
        QCOMPARE(shell.navigator->pageCount(), 1);
        // The late answer neither pushed a page nor opened a dialog.
        QCOMPARE(shell.dialogs().size(), 0);
    }
};

// Creates the QApplication that the widget tests need and runs every slot.
QTEST_MAIN(LoginPageTest)
#include "tst_loginpage.moc"
