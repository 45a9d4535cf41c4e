// The two-step edit-profile page against the local fake back end and the
// real Authentication emulator: the form it loads and the profile it saves,
// the picture, and the phone step: the code the emulator sends confirms the
// number and opens the home screen, wrong codes and an emulator that is down
// keep the user on the page, and only a confirmed code clears the pending
// two-step mark.

#include "AuthEmulator.h"
#include "AwaitTask.h"
#include "FakeFileDialogs.h"
#include "HoldingProxy.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "MessageCapture.h"
#include "NavigatorShell.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "pages/EditProfilePage.h"
#include "pages/EditProfilePageState.h"
#include "pages/login/LoginPage.h"
#include "platform/api/PluginRegistry.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/DialogRoute.h"
#include "widgets/ElevatedButton.h"
#include "widgets/PageScrollArea.h"
#include "widgets/PageStyle.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PrimaryButton.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/TextFormField.h"

#include <cmath>

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each fake back end records the requests it gets by path. requestsTo(kEdit) therefore counts
// profile saves, and requestsTo(kUpload) counts picture uploads.
const std::string kEdit = "/api/UserProfile/editUserProfile";
const std::string kUpload = "/api/UserProfile/uploadimage";
// This is the number the emulator is asked to text: the GB prefix +44 joined to the profile's
// "7400 123456" with the space dropped. Tests read the code sent to it with lastCodeTo and
// codeCount.
const QString kSamNumber = QStringLiteral("+447400123456");

// Returns the string under key. When the key is missing or holds something other than a string, it
// returns the marker "<not text>" instead, so a QCOMPARE against an expected string fails with a
// readable value rather than an exception from get.
std::string text(const FakeJson &body, const char *key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string("<not text>");
}

} // namespace

// init() gives each test a fresh fake back end, in-memory preferences and credentials, a reset
// emulator and fake file dialogs. cleanup() drops the shell, flushes deferred deletes and only
// then drops the back end.
class TestTwoStep : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<NavigatorShell> m_shell;
    // Held as a QPointer, so it reads null rather than dangling once the page has been deleted.
    QPointer<EditProfilePage> m_page;

    // Short accessors used by every test: the fake back end inside the local one, and the page's
    // state object.
    FakeBackend &backend() { return m_backend->backend(); }
    EditProfilePageState *state() { return m_page->state(); }

    // Clears every registered plugin before registering the given client under the auth plugin's
    // name. A test that swaps in its own client, such as one aimed at a closed port or a holding
    // proxy, therefore replaces the one init() installed.
    void useAuth(std::shared_ptr<FirebaseAuthPlugin> auth)
    {
        PluginRegistry::instance().clear();
        PluginRegistry::instance().registerPlugin(FirebaseAuthPlugin::pluginName(), std::move(auth));
    }

    // Sign-in left the two-step user here: session stored, confirmation pending.
    FakeUser signIn(const std::string &user = "twostep")
    {
        // The session is stored first and then the pending mark is set to true. pending() reads
        // that mark back, and the tests expect it to stay true until a right code is verified.
        const FakeUser signedIn = m_backend->signIn(user);
        awaitTask(LocalStorageService::setTwoStepPending(true));
        return signedIn;
    }

    void open()
    {
        // The window must be exposed before tests type keys or check focus. Otherwise key clicks
        // could reach a widget that is not yet shown.
        m_page = new EditProfilePage;
        m_shell = std::make_unique<NavigatorShell>(m_page);
        QVERIFY(QTest::qWaitForWindowExposed(&m_shell->window));
    }
    void openLoaded()
    {
        open();
        // Waits for the profile fetch to finish, so the form holds the server's values before a
        // test edits them or presses Save.
        QTRY_VERIFY(state()->isLoaded());
    }
    // Clicks the real button inside the save control, so each press takes the same path as a
    // user's click, including while the control shows its spinner.
    void pressSave() { m_page->saveButton()->button()->click(); }
    bool pending() { return awaitTask(LocalStorageService::getTwoStepPending()); }
    // The page maker from initTestCase names the home route's widget "HomePage". This comparison
    // therefore tells whether the login page's navigation went to the home screen.
    bool homeShown() const { return m_shell->navigator->topPage()->objectName() == QLatin1String("HomePage"); }
    void typeCode(const QString &code)
    {
        // Clearing first means a second attempt replaces the earlier code instead of being
        // appended to it.
        m_page->smsCodeField()->clear();
        QTest::keyClicks(m_page->smsCodeField(), code);
    }

private slots:
    void initTestCase()
    {
        // Without an emulator address no test can get a code, so the whole case stops here.
        QVERIFY2(!AuthEmulator::address().isEmpty(), "no Authentication emulator was started");
        // Builds a plain widget for each route: "HomePage" for the home route and "OtherPage" for
        // any other. The top page's objectName then shows which route was taken.
        LoginPage::setPageMaker([](SignInRoute route) -> QWidget * {
            auto *page = new QWidget;
            page->setObjectName(route == SignInRoute::HomePage ? "HomePage" : "OtherPage");
            return page;
        });
    }
    void cleanupTestCase()
    {
        // Undoes the process-wide hooks set in initTestCase and init.
        LoginPage::setPageMaker(nullptr);
        PluginRegistry::instance().clear();
    }
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        // Forgets codes sent by earlier tests. codeCount then starts from zero in each test, so
        // the cancel test's counts of 1 and then 2 refer only to its own sends.
        AuthEmulator::reset();
        useAuth(AuthEmulator::client());
        FakeFileDialogs::install();
    }
    void cleanup()
    {
        m_shell.reset();
        // Objects queued for deleteLater during the shell's teardown are destroyed now, while the
        // back end they may still talk to is alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
        // Drops the fake dialogs that init() installed.
        FileDialogs::setInstance(nullptr);
    }

    void formIsLoaded()
    {
        signIn();
        open();
        // Focus can only be observed in an active window, so an inactive window also passes.
        QVERIFY(m_page->nameField()->editor()->hasFocus() || !m_shell->window.isActiveWindow());
        QTRY_COMPARE(state()->nameController.text(), QStringLiteral("Sam Patel"));
        // The controller holds the symptoms joined with "|:", including "Other" and the free text
        // in brackets.
        QCOMPARE(state()->symptomsController.text(), QStringLiteral("Shortness of breath|:Wheezing|:Other|:(night sweats)"));
        QCOMPARE(state()->treatmentsController.text(), QStringLiteral("Oxygen therapy"));
        // The national part of the number sits in the text field, while the country shows as the
        // picker's code "GB".
        QCOMPARE(state()->phoneController.text(), QStringLiteral("7400 123456"));
        QCOMPARE(m_page->phoneField()->mobileCountryCode(), QStringLiteral("GB"));
        QCOMPARE(state()->stagename(), QStringLiteral("Grade III"));
        // The picture's name from the server. The avatar loads it from the server, and
        // showsDefault turns false only once that load has ended, hence the QTRY.
        QCOMPARE(state()->photoUrl(), std::optional<QString>(QStringLiteral("sam_profile.png")));
        QCOMPARE(m_page->picture()->source(), ProfileAvatar::Source::Server);
        QTRY_VERIFY(!m_page->picture()->showsDefault());
        // The dropdown's button content is either a label itself or holds one.
        QVERIFY(m_page->stageDropdown()->buttonContent()->findChild<QLabel *>() ||
                qobject_cast<QLabel *>(m_page->stageDropdown()->buttonContent()));
    }

    void rightCodeReachesHome_data()
    {
        // Both rows must reach the home screen with the same code; only the way of submitting
        // differs.
        QTest::addColumn<bool>("byReturn"); // Return in the code field, else "Verify"
        QTest::newRow("Verify") << false;
        QTest::newRow("Return in the code field") << true;
    }

    // Confirming the number the profile holds: the emulator's code opens
    // the home screen and ends the pending two-step state.
    void rightCodeReachesHome()
    {
        QFETCH(bool, byReturn);
        const FakeUser sam = signIn();
        openLoaded();
        // Index 2 selects "Grade II". The saved body shows it as stage_name, while stage_id is
        // sent as null.
        state()->setSelectedItem(2);
        pressSave();
        // The SMS dialog opens only after the profile save has answered, so exactly one edit
        // request is on record by then.
        QTRY_VERIFY(m_page->smsDialog());
        const auto edits = backend().requestsTo(kEdit);
        QCOMPARE(edits.size(), size_t(1));
        const FakeJson body = edits.front().json();
        QCOMPARE(body["user_id"].get<int>(), sam.userId);
        QCOMPARE(text(body, "stage_name"), std::string("Grade II"));
        QCOMPARE(text(body, "mobileNo"), std::string("7400 123456"));
        QCOMPARE(text(body, "mobileCountryCode"), std::string("GB"));
        QCOMPARE(text(body, "photo_url"), std::string("sam_profile.png"));
        QVERIFY(body["stage_id"].is_null());
        QVERIFY(body["updated_date"].is_null());
        // The save spinner has stopped, yet the pending mark stays true, because no code has been
        // confirmed yet.
        QVERIFY(!m_page->saveButton()->isLoading());
        QVERIFY(pending());

        // The emulator stores the code after the send request arrives, so the test waits for it
        // before typing it.
        QTRY_VERIFY(!AuthEmulator::lastCodeTo(kSamNumber).isEmpty());
        typeCode(AuthEmulator::lastCodeTo(kSamNumber));
        if (byReturn)
            QTest::keyClick(m_page->smsCodeField(), Qt::Key_Return);
        else
            m_page->verifyButton()->click();
        QTRY_VERIFY(homeShown());
        // Only a verified code clears the pending two-step mark.
        QVERIFY(!pending());
    }

    void wrongCodeKeepsTheDialog()
    {
        signIn();
        openLoaded();
        pressSave();
        QTRY_VERIFY(m_page->smsDialog());
        QTRY_VERIFY(!AuthEmulator::lastCodeTo(kSamNumber).isEmpty());
        QString wrong = AuthEmulator::lastCodeTo(kSamNumber);
        // Flips the sixth character between '0' and '1', so the typed code always differs from the
        // sent one in exactly one place. For example, "123456" becomes "123406".
        wrong[5] = wrong[5] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');

        // Verify without a code does nothing.
        m_page->verifyButton()->click();
        // Gives any alert time to appear. None may, because an empty code must not be sent.
        QTest::qWait(100);
        QVERIFY(topAlertText(*m_shell).isEmpty());

        // The user reads what to do; the service's code goes to the
        // diagnostic output.
        MessageCapture messages;
        typeCode(wrong);
        m_page->verifyButton()->click();
        QTRY_COMPARE(topAlertText(*m_shell), QStringLiteral("The code is not right. Check the SMS and try again."));
        QVERIFY(messages.contains(QStringLiteral("invalid-verification-code")));
        QVERIFY(!homeShown());
        QVERIFY(pending());
        // Closes the alert. The SMS dialog must remain the top dialog, so the user can try again
        // without saving again.
        Navigator::popRoot(QStringLiteral("dialog")); // the alert's OK
        QVERIFY(m_page->smsDialog());
        QCOMPARE(m_shell->topDialog(), static_cast<QWidget *>(m_page->smsDialog()));

        // Another try with the right code goes through.
        typeCode(AuthEmulator::lastCodeTo(kSamNumber));
        m_page->verifyButton()->click();
        QTRY_VERIFY(homeShown());
        QVERIFY(!pending());
    }

    void emulatorDownShowsTheError()
    {
        // The client is aimed at a port nobody listens on, so sending the code fails with
        // "network-request-failed".
        const int closed = closedPort();
        auto down = AuthEmulator::client();
        awaitTask(down->useAuthEmulator(QStringLiteral("127.0.0.1"), closed));
        useAuth(down);
        signIn();
        openLoaded();
        MessageCapture messages;
        pressSave();
        QTRY_COMPARE(topAlertText(*m_shell),
                     QStringLiteral("The confirmation service cannot be reached. Please try again."));
        QVERIFY(messages.contains(QStringLiteral("network-request-failed")));
        // No SMS dialog opens and the spinner stops. The user stays on the form with the mark
        // still pending.
        QVERIFY(!m_page->smsDialog());
        QVERIFY(!m_page->saveButton()->isLoading());
        QVERIFY(pending());
    }

    // "Cancel" returns to the form; the next save starts a new verification
    // with a new code, and the old one no longer counts.
    void cancelThenSaveStartsANewVerification()
    {
        signIn();
        openLoaded();
        pressSave();
        QTRY_VERIFY(m_page->smsDialog());
        // One code has been sent for the first save; the second save must raise the count to 2.
        QTRY_COMPARE(AuthEmulator::codeCount(kSamNumber), 1);
        // "Cancel" looks as usable as it is: its white label stands out from
        // its fill as a button's should (contrast of 4.5 or more), unlike
        // the greyed look of a disabled button.
        const QImage cancel = m_page->cancelButton()->grab().toImage();
        // Reads the fill colour 8 pixels in from the left edge at mid-height. The label is taken
        // as white, with luminance 1.0, in the ratio below.
        const QColor fill = cancel.pixelColor(8, cancel.height() / 2);
        const auto luminance = [](const QColor &c) {
            // The sRGB-to-linear step of the WCAG relative luminance formula, applied to each
            // channel in the range 0 to 1.
            const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        // This is the WCAG contrast ratio of white to the fill. It reaches 4.5 only if the fill's
        // luminance is at most 1.05/4.5 - 0.05 ≈ 0.183. For example, black gives 21, and a
        // luminance of 0.18 gives 4.57.
        QVERIFY2((1.0 + 0.05) / (luminance(fill) + 0.05) >= 4.5, qPrintable(fill.name()));
        m_page->cancelButton()->click();
        QTRY_VERIFY(!m_page->smsDialog());
        // Cancelling drops the pending confirmation, so the next save has to start over.
        QVERIFY(!state()->hasPendingConfirmation());

        pressSave();
        QTRY_VERIFY(m_page->smsDialog());
        QTRY_COMPARE(AuthEmulator::codeCount(kSamNumber), 2);
        // The second save sends the profile again, so there are two edit requests. The new dialog
        // starts with an empty code field, and the test uses the newest code.
        QCOMPARE(backend().requestsTo(kEdit).size(), size_t(2));
        QVERIFY(m_page->smsCodeField()->text().isEmpty());
        typeCode(AuthEmulator::lastCodeTo(kSamNumber));
        m_page->verifyButton()->click();
        QTRY_VERIFY(homeShown());
    }

    // A number typed in place of the profile's is the one saved and confirmed.
    void typedNumberIsConfirmed()
    {
        signIn();
        openLoaded();
        // Clears the field and types ten digits by hand. The field may format them with spaces, so
        // the check below removes spaces before comparing the ending.
        m_page->phoneField()->clear();
        m_page->phoneField()->lineEdit()->setFocus();
        QTest::keyClicks(m_page->phoneField()->lineEdit(), QStringLiteral("7400123457"));
        pressSave();
        QTRY_VERIFY(m_page->smsDialog());
        // The number goes out as the field shows it.
        QCOMPARE(QString::fromStdString(text(backend().requestsTo(kEdit).front().json(), "mobileNo")),
                 m_page->phoneField()->mobileNo());
        // The saved mobileNo is exactly the field's own text, and its digits end in the typed
        // number.
        QVERIFY(m_page->phoneField()->mobileNo().remove(' ').endsWith("7400123457"));
        // The code goes to the typed number, prefixed with +44, not to the profile's old number.
        QTRY_VERIFY(!AuthEmulator::lastCodeTo(QStringLiteral("+447400123457")).isEmpty());
    }

    void noNumberAsksForOne()
    {
        const FakeUser sam = signIn();
        {
            // The user's number is cleared under the back end's data mutex. The scope releases the
            // mutex before openLoaded(), which waits on the profile fetch.
            std::lock_guard lock(backend().dataMutex());
            backend().findUserById(sam.userId)->mobileNo.clear();
        }
        openLoaded();
        pressSave();
        // With no number, the page asks for one before any request: there is no edit request and
        // no spinner left running.
        QTRY_COMPARE(topAlertText(*m_shell), QStringLiteral("Please Enter New Mobile Number"));
        QVERIFY(backend().requestsTo(kEdit).empty());
        QVERIFY(!m_page->saveButton()->isLoading());
    }

    void savedTextsAreTrimmed()
    {
        signIn();
        openLoaded();
        // Surrounding blanks and newlines must be trimmed from every text. "\n A story \n" goes
        // out as "A story".
        state()->nameController.setText(QStringLiteral("  Sam P.  "));
        state()->storyController.setText(QStringLiteral("\n A story \n"));
        state()->symptomsController.setText(QStringLiteral(" Wheezing "));
        pressSave();
        QTRY_COMPARE(backend().requestsTo(kEdit).size(), size_t(1));
        const FakeJson body = backend().requestsTo(kEdit).front().json();
        QCOMPARE(text(body, "name"), std::string("Sam P."));
        QCOMPARE(text(body, "story"), std::string("A story"));
        QCOMPARE(text(body, "types_of_symptoms"), std::string("Wheezing"));
        // The stage was not touched, so the loaded "Grade III" goes out unchanged.
        QCOMPARE(text(body, "stage_name"), std::string("Grade III"));
    }

    void refusedSaveCanBeRetried()
    {
        signIn();
        openLoaded();
        // A single queued answer with HTTP 200 whose envelope has code 0. The page shows the
        // envelope's message, and the next save gets the normal answer.
        backend().queueOverride("POST", kEdit, {200, R"({"meta":{"message":"Profile locked","code":0}})"});
        pressSave();
        QTRY_COMPARE(topAlertText(*m_shell), QStringLiteral("Profile locked"));
        QVERIFY(!m_page->saveButton()->isLoading());
        QVERIFY(!m_page->smsDialog());
        // Closing the alert and saving again reaches the SMS dialog, so a refusal leaves the page
        // able to save again.
        Navigator::popRoot(QStringLiteral("dialog"));
        pressSave();
        QTRY_VERIFY(m_page->smsDialog());
    }

    // A picked picture shows at once; the save uploads it first and sends the
    // name the upload gave.
    void pickedPictureIsUploadedFirst()
    {
        signIn();
        openLoaded();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("me.png"));
        // A real 8x8 image file, so that picking it can load a picture.
        QImage(8, 8, QImage::Format_RGB32).save(path);
        // The cast holds because init() installed FakeFileDialogs.
        auto &dialogs = static_cast<FakeFileDialogs &>(FileDialogs::instance());
        // The first click gets this path. questions() then counts both clicks, while the picture
        // keeps the first pick.
        dialogs.answer(path);
        m_page->uploadButton()->click();
        QTRY_COMPARE(m_page->picture()->source(), ProfileAvatar::Source::File);
        QCOMPARE(m_page->picture()->pictureUrl(), path);
        // Picking a local file clears photoUrl, so the save has to upload before it can name the
        // picture.
        QVERIFY(!state()->photoUrl());

        // A cancelled dialog changes nothing.
        m_page->uploadButton()->click();
        QTRY_COMPARE(dialogs.questions().size(), 2);
        QCOMPARE(m_page->picture()->pictureUrl(), path);

        pressSave();
        QTRY_VERIFY(m_page->smsDialog());
        // One upload ran. The edit's photo_url starts with "user_", because rfind from index 0
        // tests for a prefix. The state keeps the uploaded name afterwards.
        QCOMPARE(backend().requestsTo(kUpload).size(), size_t(1));
        const std::string sent = text(backend().requestsTo(kEdit).front().json(), "photo_url");
        QVERIFY(sent.rfind("user_", 0) == 0);
        QCOMPARE(state()->photoUrl(), std::optional<QString>(QString::fromStdString(sent)));
    }

    // An upload refused without a message, or answered without any
    // envelope, says so in the general sentence and sends no update; the
    // next save uploads the picture again.
    void refusedUploadSaysSo_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Both bodies arrive with HTTP 200, so only the missing message or missing envelope marks
        // them as refusals.
        QTest::newRow("code 0 alone") << QByteArray(R"({"meta":{"code":0}})");
        QTest::newRow("no envelope") << QByteArray("{}");
    }

    void refusedUploadSaysSo()
    {
        QFETCH(QByteArray, body);
        signIn();
        openLoaded();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("me.png"));
        QImage(8, 8, QImage::Format_RGB32).save(path);
        static_cast<FakeFileDialogs &>(FileDialogs::instance()).answer(path);
        m_page->uploadButton()->click();
        QTRY_COMPARE(m_page->picture()->source(), ProfileAvatar::Source::File);

        // Checks that the state raised exactly one alert, carrying the general sentence, as well
        // as checking the text the shell shows.
        QSignalSpy alerts(state(), &EditProfilePageState::alertRequested);
        backend().queueOverride("POST", kUpload, {200, body.toStdString()});
        pressSave();
        QTRY_COMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().first().toString(), FailureMessage::somethingWentWrong);
        QTRY_COMPARE(topAlertText(*m_shell), FailureMessage::somethingWentWrong);
        // A failed upload stops the save before the profile update is sent.
        QVERIFY(backend().requestsTo(kEdit).empty());
        QVERIFY(!m_page->saveButton()->isLoading());
        Navigator::popRoot(QStringLiteral("dialog"));

        pressSave();
        QTRY_VERIFY(m_page->smsDialog());
        // The retry uploads again, giving two uploads, and only then sends the single edit.
        QCOMPARE(backend().requestsTo(kUpload).size(), size_t(2));
        QCOMPARE(backend().requestsTo(kEdit).size(), size_t(1));
    }

    // Save and Verify send once however often they are pressed while their
    // answer is on its way, and show their spinner meanwhile.
    void onePressOneRequest()
    {
        signIn();
        openLoaded();
        // Edit answers take 600 ms, so the two extra presses land while the first request is still
        // on its way.
        backend().setDelay("POST", kEdit, 600);
        pressSave();
        QVERIFY(m_page->saveButton()->isLoading());
        pressSave();
        pressSave();
        QTRY_VERIFY(m_page->smsDialog());
        // The spinner stops once the SMS dialog shows, and only one edit request went out.
        QVERIFY(!m_page->saveButton()->isLoading());
        QCOMPARE(backend().requestsTo(kEdit).size(), size_t(1));

        QTRY_VERIFY(!AuthEmulator::lastCodeTo(kSamNumber).isEmpty());
        QString wrong = AuthEmulator::lastCodeTo(kSamNumber);
        wrong[5] = wrong[5] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        typeCode(wrong);
        MessageCapture messages;
        m_page->verifyButton()->click();
        // The first Verify press shows the spinner. A second press and a direct call to
        // state()->verify() follow while the first check is still on its way.
        QVERIFY(m_page->verifyControl()->isLoading());
        m_page->verifyButton()->click();
        state()->verify();
        QTRY_VERIFY(!topAlertText(*m_shell).isEmpty());
        QVERIFY(!m_page->verifyControl()->isLoading());
        // One confirmation, one failure: one alert.
        QCOMPARE(messages.lines().filter(QStringLiteral("invalid-verification-code")).size(), 1);
        // The two dialogs are the SMS dialog and a single alert.
        QCOMPARE(m_shell->dialogs().size(), 2);
    }

    // Save stays busy from the profile's save until the "SMS Code" dialog
    // shows: pressed again while the code is on its way (the emulator's
    // answer held back), it saves once and asks for one code, and that
    // code confirms the number.
    void pressedAgainWhileTheCodeIsOnItsWay()
    {
        signIn();
        // The proxy sits between the client and the emulator. Holding its answers to
        // "sendVerificationCode" keeps Save busy while the code is on its way.
        HoldingProxy slow(AuthEmulator::host(), quint16(AuthEmulator::port()));
        auto auth = AuthEmulator::client();
        awaitTask(auth->useAuthEmulator(QStringLiteral("127.0.0.1"), slow.port()));
        useAuth(auth);
        slow.holdAnswersTo("sendVerificationCode");
        openLoaded();
        pressSave();
        // The send request has reached the proxy and the profile is saved once, while Save still
        // shows its spinner.
        QTRY_COMPARE(slow.requestsWith("sendVerificationCode"), 1);
        QCOMPARE(backend().requestsTo(kEdit).size(), size_t(1));
        QVERIFY(m_page->saveButton()->isLoading());
        pressSave();
        pressSave();

        // Releasing the held answer lets the SMS dialog open. The extra presses neither saved
        // again nor asked for another code.
        slow.release();
        QTRY_VERIFY(m_page->smsDialog());
        QVERIFY(!m_page->saveButton()->isLoading());
        QTRY_VERIFY(!AuthEmulator::lastCodeTo(kSamNumber).isEmpty());
        typeCode(AuthEmulator::lastCodeTo(kSamNumber));
        m_page->verifyButton()->click();
        QTRY_VERIFY(homeShown());
        QCOMPARE(backend().requestsTo(kEdit).size(), size_t(1));
        QCOMPARE(slow.requestsWith("sendVerificationCode"), 1);
    }

    void scrollBarHasThePageLook()
    {
        signIn();
        open();
        auto *scroll = m_page->findChild<PageScrollArea *>();
        QVERIFY(scroll);
        // The page's scroll area uses the shared scroll bar style sheet unchanged.
        QCOMPARE(scroll->verticalScrollBar()->styleSheet(), PageStyle::scrollBarStyle());
    }

    void saveBeforeTheLoadSendsNothing()
    {
        signIn();
        // Overrides the profile fetch so the form is still loading when Save is pressed.
        backend().setOverride("GET", "/api/UserProfile/getuserdetail_byuserid", {200, "{}", "application/json", 1500});
        open();
        // A number typed by hand, the profile still loading, nothing picked.
        m_page->phoneField()->lineEdit()->setFocus();
        QTest::keyClicks(m_page->phoneField()->lineEdit(), QStringLiteral("7400123456"));
        pressSave();
        // Save settles without sending anything, and the 100 ms wait gives any late request time
        // to show. No edit or upload may be recorded.
        QTRY_VERIFY(!m_page->saveButton()->isLoading());
        QTest::qWait(100);
        QVERIFY(backend().requestsTo(kEdit).empty());
        QVERIFY(backend().requestsTo(kUpload).empty());
        QVERIFY(!state()->isLoading());
    }
};

QTEST_MAIN(TestTwoStep)
#include "tst_twostep.moc"
