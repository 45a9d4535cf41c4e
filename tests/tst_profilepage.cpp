// The "My Health Profile" page against the local fake back end: the profile
// view drawn from the stored profile, the edit form it loads, saving with and
// without a new picture (refused saves and uploads included), the
// "Activities" and "Saved" views, and the moves between the views; text from
// the server shown as text, one request per press of a sending control, and
// the look the page shares with the others (search header, scroll bars,
// error view, tool tips).

#include "AwaitTask.h"
#include "FakeFileDialogs.h"
#include "LoadedLibraries.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "NavigatorShell.h"
#include "TestSupport.h"
#include "ViewChecks.h"

#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "pages/communitydesktop/profile/ProfileActivitiesView.h"
#include "pages/communitydesktop/profile/ProfileEditView.h"
#include "pages/communitydesktop/profile/ProfileMainView.h"
#include "pages/communitydesktop/profile/ProfilePage.h"
#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "pages/communitydesktop/profile/ProfileSavedView.h"
#include "widgets/AppStyle.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/CountryButton.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/ElevatedButton.h"
#include "widgets/FormField.h"
#include "widgets/Error.h"
#include "widgets/IconButton.h"
#include "widgets/PageScrollArea.h"
#include "widgets/PageStyle.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PlainLabel.h"
#include "widgets/PrimaryButton.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/RefreshList.h"
#include "widgets/SearchHeader.h"
#include "widgets/StreamStateView.h"
#include "widgets/TextFormField.h"
#include "widgets/TickBox.h"
#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace {

// Paths on the fake back end that the tests count requests to or answer with overrides: kUser
// serves the profile, kEdit and kUpload serve saving, kSaved and kRemove serve the Saved list, and
// kYou and kFrom serve the two Activities tabs.
const std::string kUser = "/api/UserProfile/getuserdetail_byuserid";
const std::string kEdit = "/api/UserProfile/editUserProfile";
const std::string kUpload = "/api/UserProfile/uploadimage";
const std::string kSaved = "/api/commonissues/usermasterSave_List";
const std::string kRemove = "/api/commonissues/usermasterSave_delete";
const std::string kYou = "/api/ExploreCommunity/ProfileActivictyByYouwithgif";
const std::string kFrom = "/api/ExploreCommunity/ProfileActivictyInYourConversationwithgif";

// Collects the text of every QLabel under root whose object name is name, in findChildren order. A
// null QString matches every label, which is how the tests search the whole card. A null root
// gives an empty list, so a missing card fails the comparison instead of crashing.
QStringList labelTexts(QWidget *root, const QString &name)
{
    QStringList texts;
    if (!root)
        return texts;
    for (QLabel *label : root->findChildren<QLabel *>(name))
        texts << label->text();
    return texts;
}

// Like labelTexts, but for the TickBoxes under root, with no name filter. Callers pass findChild
// results directly, so a list that was never built (a null root) yields an empty list rather than
// a crash.
QStringList tickTexts(QWidget *root)
{
    QStringList texts;
    if (!root)
        return texts;
    for (TickBox *box : root->findChildren<TickBox *>())
        texts << box->text();
    return texts;
}

// Sends a left click, with no modifiers, at the centre of the widget's own rectangle. This is what
// a user press does, so the widget's usual mouse handling runs. widget must not be null.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class TestProfilePage : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalBackend> m_backend;
    // Owns the window that shows m_page. cleanup resets it first, so the page and its views are
    // gone before the back end is dropped.
    std::unique_ptr<NavigatorShell> m_shell;
    // A QPointer, so it becomes null once the page is deleted. pageGoesWithAFocusedField checks
    // exactly that after deleting it.
    QPointer<ProfilePage> m_page;
    // A value copy of the signed-in user, taken in init. Tests change the stored user only through
    // findUserById, so expectations read from m_demo (id, story, activity and saved lists) stay
    // the seed's values.
    FakeUser m_demo;

    // These accessors dereference m_page, so they are valid only after open() and before the page
    // is deleted.
    FakeBackend &backend() { return m_backend->backend(); }
    ProfilePageState *state() { return m_page->state(); }
    ProfileEditView *edit() { return m_page->editView(); }

    // Creates a new page for each test and gives it to a NavigatorShell, which shows it. It waits
    // until the window is exposed, because later clicks and focus checks need a mapped window.
    void open()
    {
        m_page = new ProfilePage;
        m_shell = std::make_unique<NavigatorShell>(m_page);
        QVERIFY(QTest::qWaitForWindowExposed(&m_shell->window));
    }
    // The widget that the main view's StreamStateView currently shows. Callers test it for null,
    // because it may not be the card until the first profile fetch has finished.
    QWidget *profileCard() { return m_page->mainView()->content()->current(); }
    // Finds the card's picture by object name. Returns null while there is no card, so QTRY loops
    // can poll it safely.
    ProfileAvatar *profilePicture()
    {
        return profileCard() ? profileCard()->findChild<ProfileAvatar *>("profilePicture") : nullptr;
    }
    // Waits for the card's edit link and clicks it. The view switches at once, hence a plain
    // QCOMPARE, but the form fills only when its own fetch answers, so it waits until the name
    // field holds name. After a rename, callers pass the new name.
    void openEdit(const QString &name = QStringLiteral("Alex Morgan"))
    {
        QTRY_VERIFY(profileCard() && profileCard()->findChild<QWidget *>("editProfileLink"));
        click(profileCard()->findChild<QWidget *>("editProfileLink"));
        QCOMPARE(m_page->currentView(), edit());
        QTRY_COMPARE(state()->nameController.text(), name);
    }
    // Returns the JSON body of the newest kEdit request, or an empty FakeJson when no save has
    // been sent yet.
    FakeJson lastEdit()
    {
        const auto edits = backend().requestsTo(kEdit);
        return edits.empty() ? FakeJson() : edits.back().json();
    }
    // Returns the string stored under key, or the marker "<not text>". A missing key or a
    // non-string value then fails the comparison with a readable value.
    std::string text(const FakeJson &body, const char *key)
    {
        const auto it = body.find(key);
        return it != body.end() && it->is_string() ? it->get<std::string>() : "<not text>";
    }
    // Clicks the button inside the save control, so the press goes through the same path as a
    // user's click.
    void save() { edit()->saveButton()->button()->click(); }
    // Texts of the "alertMessage" labels in the dialogs the shell has open. Tests close a dialog
    // with Navigator::popRoot("dialog") before they expect the next alert to be the only one.
    QStringList alerts() const
    {
        QStringList texts;
        for (QWidget *dialog : m_shell->dialogs())
            if (auto *label = dialog->findChild<QLabel *>("alertMessage"))
                texts << label->text();
        return texts;
    }

private slots:
    // Runs before each test function. It builds a fresh back end, swaps the storage service to
    // in-memory preference and credential stores, signs in the "demo" user, and installs fake file
    // dialogs whose answers the tests queue.
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_demo = m_backend->signIn("demo");
        FakeFileDialogs::install();
    }
    // Order matters here. Dropping the shell destroys the window and the page. Flushing
    // DeferredDelete then runs any pending deleteLater before the back end goes, and the file
    // dialogs instance is cleared last so the next init installs its own.
    void cleanup()
    {
        m_shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
        FileDialogs::setInstance(nullptr);
    }

    // Qt runs private slots in declaration order, so this test runs first in the process. Its
    // check that the phone number library is not yet loaded depends on that order.
    void profileView()
    {
        open();
        QCOMPARE(m_page->currentView(), static_cast<QWidget *>(m_page->mainView()));
        // Content appears only after the profile fetch answers, so QTRY polls (by default for up
        // to five seconds).
        QTRY_COMPARE(m_page->mainView()->content()->shown(), StreamStateView::Shown::Content);
        // The first case of this process: nothing has opened the edit form
        // yet, so the phone number library is still on disk.
        QVERIFY(!libraryLoaded(QStringLiteral("libUlvoPhoneNumbers.so")));
        QWidget *card = profileCard();
        // The role line is "Patient - " followed by the stored stage name, passed through
        // isolatedText as the page is expected to show it.
        QCOMPARE(labelTexts(card, "roleLine"), QStringList{"Patient - " + isolatedText("Grade II")});
        QCOMPARE(labelTexts(card, "hugLine"), QStringList{"12 Hug received"});
        QCOMPARE(labelTexts(card, "helpfulLine"), QStringList{"7 Helpful received"});
        QVERIFY(labelTexts(card, QString()).contains("Alex Morgan"));
        QVERIFY(labelTexts(card, QString()).contains("(" + isolatedText("demo") + ")"));
        QCOMPARE(tickTexts(card->findChild<QWidget *>("symptomList")),
                 (QStringList{"Shortness of breath", "Productive cough", "Fatigue"}));
        QCOMPARE(tickTexts(card->findChild<QWidget *>("treatmentTypeList")),
                 (QStringList{"Medications", "Oxygen therapy"}));
        QCOMPARE(labelTexts(card, "categoryTitle"), (QStringList{"Bronchodilators", "Combined Medications"}));
        QStringList drugs;
        // Drugs are gathered from every drugList in findChildren order, so the expected list
        // follows the order of the two categories above.
        for (QWidget *list : card->findChildren<QWidget *>("drugList"))
            drugs << tickTexts(list);
        QCOMPARE(drugs, (QStringList{"VENTOLIN", "TRELEGY ELLIPTA"}));
        // Each box on the card is ticked and inert. The card shows only the chosen items, and none
        // of them can be toggled there.
        for (TickBox *box : card->findChildren<TickBox *>()) {
            QVERIFY(box->isTicked());
            QVERIFY(box->isInert());
        }
        // The card's picture URL is built by urlFor from the stored photo file name. showsDefault
        // turns false only once the image has loaded.
        QCOMPARE(profilePicture()->pictureUrl(), ProfileAvatar::urlFor("demo_profile.png"));
        QTRY_VERIFY(!profilePicture()->showsDefault());
        // "Edit profile" stands clear of the picture.
        QWidget *editLink = card->findChild<QWidget *>("editProfileLink");
        // Both widgets share a parent, so their geometries are in the same coordinates. The link
        // must not overlap the picture and must reach past its centre to the right.
        QCOMPARE(editLink->parentWidget(), profilePicture()->parentWidget());
        QVERIFY(!editLink->geometry().intersects(profilePicture()->geometry()));
        QVERIFY(editLink->geometry().right() > profilePicture()->geometry().center().x());

        // Pulling the list down fetches the profile again.
        const size_t before = backend().requestsTo(kUser).size();
        // refresh() sets the refreshing flag synchronously, which a plain QVERIFY checks. The test
        // then waits for it to clear and expects exactly one more kUser request.
        m_page->mainView()->list()->refresh();
        QVERIFY(m_page->mainView()->list()->isRefreshing());
        QTRY_VERIFY(!m_page->mainView()->list()->isRefreshing());
        QCOMPARE(backend().requestsTo(kUser).size(), before + 1);
    }

    // One row per kind of user. The "assistant" username is expected to give the fixed "AI
    // assistant" role line, and the patient row gives the stage form.
    void roleAndEmptyTexts_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("role");
        QTest::newRow("assistant") << "UlvoCarer" << "AI assistant";
        QTest::newRow("patient") << "demo" << "Patient - " + isolatedText("Grade II");
    }
    // Each row renames the stored user and empties the symptom text before the page opens. An
    // empty symptom text must leave no symptomList widget on the card at all.
    void roleAndEmptyTexts()
    {
        QFETCH(QString, username);
        QFETCH(QString, role);
        {
            // The lock guards the back end's stored users while the test edits them in place.
            std::lock_guard lock(backend().dataMutex());
            FakeUser *user = backend().findUserById(m_demo.userId);
            user->username = username.toStdString();
            user->profile["types_of_symptoms"] = "";
        }
        open();
        QTRY_COMPARE(m_page->mainView()->content()->shown(), StreamStateView::Shown::Content);
        QCOMPARE(labelTexts(profileCard(), "roleLine"), QStringList{role});
        QVERIFY(!profileCard()->findChild<QWidget *>("symptomList"));
    }

    // The edit form is filled from the stored profile: symptom ticks, treatments, the phone number
    // with its country, the picture, and the grade explanation that serves as the info mark's
    // accessible description.
    void editFormIsLoaded()
    {
        open();
        openEdit();
        QVERIFY(!edit()->saveButton()->isLoading());
        QStringList ticked;
        for (TickBox *box : edit()->symptomBoxes())
            if (box->isTicked())
                ticked << box->text();
        QCOMPARE(ticked, (QStringList{"Shortness of breath", "Productive cough", "Fatigue"}));
        QVERIFY(!edit()->otherField()->isVisible());
        // There are two treatment boxes, and the first (Medications) is ticked. That is why the
        // medication tree exists straight away.
        QCOMPARE(edit()->treatmentBoxes().size(), 2);
        QVERIFY(edit()->treatmentBoxes()[0]->isTicked());
        QVERIFY(edit()->medicationTree());
        QCOMPARE(state()->phoneController.text(), QStringLiteral("7400 123450"));
        QCOMPARE(edit()->phoneField()->mobileCountryCode(), QStringLiteral("GB"));
        QCOMPARE(edit()->picture()->pictureUrl(), ProfileAvatar::urlFor("demo_profile.png"));
        QVERIFY(edit()->gradeInfo()->accessibleDescription().startsWith(
            "The Severity of Airflow Obstruction in COPD can be classified in 4 Grades"));
        QVERIFY(edit()->gradeInfo()->accessibleDescription().contains("Grade 2: Moderate,  80% \u2265 FEV1"));

        // "Other" shows its field while ticked; "Medications" its tree.
        edit()->symptomBoxes()[8]->tap();
        QVERIFY(edit()->otherField()->isVisibleTo(edit()));
        edit()->symptomBoxes()[8]->tap();
        QVERIFY(!edit()->otherField()->isVisibleTo(edit()));
        // Opening a category shows its drug boxes. The first category holds 9 drugs and the third
        // holds 10. The second count is 10, not 19, so opening a category closes the one that was
        // open.
        QVERIFY(edit()->categoryRows().size() == 4);
        click(edit()->categoryRows()[0]);
        QCOMPARE(edit()->drugBoxes().size(), 9);
        click(edit()->categoryRows()[2]);
        QCOMPARE(edit()->drugBoxes().size(), 10); // only "Combined Medications" is open
        // Unticking Medications removes the tree, and the accessor then returns null.
        edit()->treatmentBoxes()[0]->tap();
        QVERIFY(!edit()->medicationTree());
    }

    // The Other text cannot hold what would break the stored text apart.
    void otherFieldRefusesSeparators()
    {
        // Worked example: typing "night (bad)|: sweats|x" keeps "night bad| sweats|x". The
        // parentheses and the one colon are dropped, so "|:" and the brackets that wrap the Other
        // text in the stored string cannot be typed. A leading space is dropped, and 36 typed
        // characters are cut to 30.
        open();
        openEdit();
        edit()->symptomBoxes()[8]->tap();
        QWidget *editor = edit()->otherField()->editor();
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("night (bad)|: sweats|x"));
        QCOMPARE(state()->otherSymptomController.text(), QStringLiteral("night bad| sweats|x"));
        state()->otherSymptomController.clear();
        QTest::keyClicks(editor, QStringLiteral(" lead"));
        QCOMPARE(state()->otherSymptomController.text(), QStringLiteral("lead"));
        state()->otherSymptomController.clear();
        QTest::keyClicks(editor, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
        QCOMPARE(state()->otherSymptomController.text().size(), 30);
    }

    void saveWithoutAPicture()
    {
        open();
        openEdit();
        // Surrounding spaces are expected to be trimmed before sending. The name in the body has
        // none.
        state()->nameController.setText(QStringLiteral("  Alex M.  "));
        edit()->symptomBoxes()[8]->tap();
        state()->otherSymptomController.setText(QStringLiteral("night sweats"));
        // The state's grade item 3 is expected to be sent as the stage name "Grade III", with
        // stage_id 0.
        state()->setSelectedItem(3);
        // One second is taken off because the parsed ISO stamp may hold only whole seconds, which
        // can fall just before the true send time.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        save();
        QTRY_COMPARE(backend().requestsTo(kEdit).size(), size_t(1));
        const FakeJson body = lastEdit();
        QCOMPARE(body["user_id"].get<int>(), m_demo.userId);
        QCOMPARE(text(body, "name"), std::string("Alex M."));
        QCOMPARE(text(body, "photo_url"), std::string("demo_profile.png"));
        QCOMPARE(text(body, "stage_name"), std::string("Grade III"));
        QCOMPARE(body["stage_id"].get<int>(), 0);
        // Symptoms are joined with "|:", and the Other text follows "Other" as its own item in
        // parentheses. The treatments string is compared whole, exactly as the form builds it.
        QCOMPARE(text(body, "types_of_symptoms"),
                 std::string("Shortness of breath|:Productive cough|:Fatigue|:Other|:(night sweats)"));
        QCOMPARE(text(body, "types_of_treatments"), std::string("Medications|:Oxygen therapy|:1|:104|:2|:3|:303|:4"));
        QCOMPARE(text(body, "story"), m_demo.profile["story"].get<std::string>());
        QCOMPARE(text(body, "mobileNo"), std::string("7400 123450"));
        QCOMPARE(text(body, "mobileCountryCode"), std::string("GB"));
        const QDateTime sent = QDateTime::fromString(QString::fromStdString(text(body, "updated_date")), Qt::ISODate);
        QVERIFY2(sent.isValid() && sent >= before && sent <= QDateTime::currentDateTimeUtc(),
                 text(body, "updated_date").c_str());
        // With no new picture, the save sends no upload and keeps the stored photo_url.
        QVERIFY(!backend().requestsTo(kUpload).size());

        // The profile view again, from a new fetch.
        QTRY_COMPARE(m_page->currentView(), static_cast<QWidget *>(m_page->mainView()));
        // After a save the page goes back to the profile view and fetches again. The card must
        // show the new name and the Other symptom with its text.
        QVERIFY(!state()->isLoading());
        QTRY_VERIFY(labelTexts(profileCard(), QString()).contains("Alex M."));
        QTRY_VERIFY(tickTexts(profileCard()->findChild<QWidget *>("symptomList"))
                        .contains("Other (" + isolatedText("night sweats") + ")"));

        // A second save in the same visit sends the same texts again.
        openEdit(QStringLiteral("Alex M."));
        // A second save from a reopened, unchanged form must produce the same symptom and
        // treatment strings as the first.
        save();
        QTRY_COMPARE(backend().requestsTo(kEdit).size(), size_t(2));
        QCOMPARE(text(lastEdit(), "types_of_symptoms"),
                 std::string("Shortness of breath|:Productive cough|:Fatigue|:Other|:(night sweats)"));
        QCOMPARE(text(lastEdit(), "types_of_treatments"),
                 std::string("Medications|:Oxygen therapy|:1|:104|:2|:3|:303|:4"));
    }

    // A refused save keeps the spinner only while it runs and the edits for
    // a retry.
    void refusedSaveKeepsTheEdits()
    {
        open();
        openEdit();
        state()->summaryController.setText(QStringLiteral("A new summary"));
        // The reply is HTTP 200 but a meta code of 0 with a message. The page must treat it as a
        // refusal and show the message. The queued answer serves only the next request, as the
        // successful retry shows.
        backend().queueOverride("POST", kEdit, {200, R"({"meta":{"message":"Profile is locked","code":0}})"});
        save();
        QTRY_COMPARE(alerts(), QStringList{"Profile is locked"});
        QVERIFY(!edit()->saveButton()->isLoading());
        QCOMPARE(m_page->currentView(), static_cast<QWidget *>(edit()));
        QCOMPARE(state()->summaryController.text(), QStringLiteral("A new summary"));
        // The alert must be closed before retrying. After that the retry saves, returns to the
        // profile view and sends the kept summary.
        Navigator::popRoot(QStringLiteral("dialog"));
        save();
        QTRY_COMPARE(m_page->currentView(), static_cast<QWidget *>(m_page->mainView()));
        QCOMPARE(text(lastEdit(), "summary"), std::string("A new summary"));

        // A failed connection ends the save with its text.
        openEdit();
        // A server error must also end the save. The alert text includes the status code, and the
        // spinner stops.
        backend().queueOverride("POST", kEdit, {500, "{}"});
        save();
        QTRY_COMPARE(alerts().size(), 1);
        QVERIFY(alerts().first().contains("500"));
        QVERIFY(!edit()->saveButton()->isLoading());
    }

    // Two 6x6 images are written. The second is filled red so the files differ. The fake dialog
    // answers the three picks in order: first, second, then cancel (nullopt).
    void saveWithAPicture()
    {
        open();
        openEdit();
        QTemporaryDir dir;
        const QString first = dir.filePath("first.png");
        const QString second = dir.filePath("second.png");
        QImage(6, 6, QImage::Format_RGB32).save(first);
        QImage image(6, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(second);
        auto &dialogs = static_cast<FakeFileDialogs &>(FileDialogs::instance());
        dialogs.answer(first);
        dialogs.answer(second);
        dialogs.answer(std::nullopt);
        edit()->photoButton()->click();
        QTRY_COMPARE(edit()->picture()->pictureUrl(), first);
        // A second pick replaces the first; a cancelled one changes nothing.
        edit()->photoButton()->click();
        QTRY_COMPARE(edit()->picture()->pictureUrl(), second);
        edit()->photoButton()->click();
        // A cancelled pick changes nothing visible, so the test waits for the third question to be
        // asked before checking that the picture is still the second file.
        QTRY_COMPARE(dialogs.questions().size(), 3);
        QCOMPARE(edit()->picture()->pictureUrl(), second);
        QCOMPARE(edit()->picture()->source(), ProfileAvatar::Source::File);

        // A refused upload shows the server's message, or the general
        // sentence when it has none, and sends no update.
        QSignalSpy stateAlerts(state(), &ProfilePageState::alertRequested);
        backend().queueOverride("POST", kUpload, {200, R"({"meta":{"message":"Picture too large","code":0}})"});
        save();
        QTRY_COMPARE(alerts(), QStringList{"Picture too large"});
        // A refused upload stops the save before the edit request, so kEdit stays empty and the
        // spinner stops.
        QVERIFY(backend().requestsTo(kEdit).empty());
        QVERIFY(!edit()->saveButton()->isLoading());
        Navigator::popRoot(QStringLiteral("dialog"));
        backend().queueOverride("POST", kUpload, {200, R"({"meta":{"code":0}})"});
        save();
        QTRY_COMPARE(alerts(), QStringList{FailureMessage::somethingWentWrong});
        QCOMPARE(stateAlerts.size(), 2);
        QCOMPARE(stateAlerts.last().first().toString(), FailureMessage::somethingWentWrong);
        QVERIFY(backend().requestsTo(kEdit).empty());
        Navigator::popRoot(QStringLiteral("dialog"));

        // This third save uploads successfully and then sends the edit. That makes three uploads
        // in all, and the last one carries the second file's name in its body.
        save();
        QTRY_COMPARE(backend().requestsTo(kEdit).size(), size_t(1));
        const auto uploads = backend().requestsTo(kUpload);
        QCOMPARE(uploads.size(), size_t(3));
        QVERIFY(uploads.back().body.find("second.png") != std::string::npos);
        const std::string name = text(lastEdit(), "photo_url");
        // rfind with position 0 is a starts-with check: the stored name must begin with "user_"
        // and the user's id.
        QVERIFY2(name.rfind("user_" + std::to_string(m_demo.userId), 0) == 0, name.c_str());
        QCOMPARE(text(lastEdit(), "story"), m_demo.profile["story"].get<std::string>());
        QTRY_COMPARE(m_page->currentView(), static_cast<QWidget *>(m_page->mainView()));
        // Back on the profile view, the picture URL must come from the file name that the server
        // gave, and the image must load.
        QTRY_COMPARE(profilePicture() ? profilePicture()->pictureUrl() : QString(),
                     ProfileAvatar::urlFor(QString::fromStdString(name)));
        QTRY_VERIFY(!profilePicture()->showsDefault());
    }

    void saveBeforeTheLoadSendsNothing()
    {
        open();
        QTRY_VERIFY(profileCard() && profileCard()->findChild<QWidget *>("editProfileLink"));
        // The profile fetch is overridden to answer with an empty body, and the test relies on the
        // 1500 in the override to keep the form unloaded. The save press therefore lands while the
        // form has no data.
        backend().setOverride("GET", kUser, {200, "{}", "application/json", 1500});
        click(profileCard()->findChild<QWidget *>("editProfileLink"));
        save();
        QTRY_VERIFY(!edit()->saveButton()->isLoading());
        // The short wait gives a stray upload or edit request time to be recorded before the
        // counts are checked.
        QTest::qWait(100);
        QVERIFY(backend().requestsTo(kUpload).empty());
        QVERIFY(backend().requestsTo(kEdit).empty());
    }

    void activities()
    {
        open();
        QTRY_VERIFY(m_page->mainView()->activitiesLink()->isVisible());
        click(m_page->mainView()->activitiesLink());
        ProfileActivitiesView *view = m_page->activitiesView();
        QCOMPARE(m_page->currentView(), static_cast<QWidget *>(view));
        QTRY_COMPARE(view->content()->shown(), StreamStateView::Shown::Content);
        QWidget *entries = view->content()->current();
        // There is one activityEntry per seeded "by you" line.
        QCOMPARE(entries->findChildren<QWidget *>("activityEntry").size(), m_demo.activityByYou.size());
        QStringList icons;
        for (QLabel *icon : entries->findChildren<QLabel *>("kindIcon"))
            icons << icon->property("icon").toString();
        // Each line's icon says its kind (a post has none); the seed holds every kind.
        QStringList kindIcons;
        // In the seed, photo_url holds the kind of each line. The expected icon for comment, hug
        // and helpful is its resource, and any other kind (a post) has none.
        for (const FakeJson &line : m_demo.activityByYou) {
            const std::string kind = line["photo_url"].get<std::string>();
            kindIcons << (kind == "comment" ? QStringLiteral(":/assets/images/comment.png")
                          : kind == "hug"   ? QStringLiteral(":/assets/images/hug.png")
                          : kind == "helpful" ? QStringLiteral(":/assets/images/helpful.png")
                                              : QString());
        }
        QCOMPARE(icons, kindIcons);
        // The seed must contain every kind, including the one with no icon, or the icon comparison
        // would not cover them all.
        for (const QString &icon : {QString(), QStringLiteral(":/assets/images/comment.png"),
                                    QStringLiteral(":/assets/images/hug.png"),
                                    QStringLiteral(":/assets/images/helpful.png")})
            QVERIFY(kindIcons.contains(icon));
        // The "From community" tab is not fetched until it is selected.
        QCOMPARE(backend().requestsTo(kFrom).size(), size_t(0));

        // The other tab: a new bloc for "From community", with pictures.
        view->tabs()->setCurrentIndex(1);
        // Selecting the tab sends exactly one kFrom request, and its entries show a picture each.
        QTRY_COMPARE(backend().requestsTo(kFrom).size(), size_t(1));
        QTRY_COMPARE(view->content()->shown(), StreamStateView::Shown::Content);
        QTRY_COMPARE(view->content()->current()->findChildren<ProfileAvatar *>("entryPicture").size(),
                     int(m_demo.activityInConversations.size()));

        // Searching on it, then an empty answer.
        state()->toggleSearch();
        QVERIFY(view->header()->searchField()->isVisible());
        // keyClicks types "z", "zz" and "zzz" one key at a time. Each keystroke sends a search, so
        // with the tab's first fetch there are four Search values. They are sorted because the
        // recorded order is not relied on.
        QTest::keyClicks(view->header()->searchField(), QStringLiteral("zzz"));
        QTRY_COMPARE(view->content()->current()->findChildren<QLabel *>("emptyText").size(), 1);
        QCOMPARE(view->content()->current()->findChild<QLabel *>("emptyText")->text(),
                 QStringLiteral("No activity from community"));
        QStringList searches;
        for (const RecordedRequest &request : backend().requestsTo(kFrom))
            searches << QString::fromStdString(request.params.find("Search")->second);
        searches.sort();
        QCOMPARE(searches, (QStringList{"", "z", "zz", "zzz"}));

        // The search field is shared with "Saved"; hiding it empties it
        // without a new fetch.
        click(view->header()->backArrow());
        // The back arrow returns to the profile view. Opening Saved then shows the same search
        // text, still visible, because the two views share the state's search field.
        QCOMPARE(m_page->currentView(), static_cast<QWidget *>(m_page->mainView()));
        click(m_page->mainView()->savedLink());
        QCOMPARE(m_page->savedView()->header()->searchField()->text(), QStringLiteral("zzz"));
        QVERIFY(m_page->savedView()->header()->searchField()->isVisible());
        // The list that coming back fetched has arrived.
        QTRY_COMPARE(m_page->savedView()->content()->shown(), StreamStateView::Shown::Content);
        // Every fetch so far has arrived (on a slow machine the list shows
        // before the last one): the page's first, the new bloc's on the way
        // back from "Activities", and the one of opening "Saved".
        QTRY_COMPARE(backend().requestsTo(kSaved).size(), size_t(3));
        const size_t savedRequests = backend().requestsTo(kSaved).size();
        // Closing the search empties its text. The wait then shows that clearing it did not start
        // another kSaved fetch.
        m_page->savedView()->header()->searchButton()->click();
        QVERIFY(!m_page->savedView()->header()->searchField()->isVisible());
        QVERIFY(m_page->savedView()->header()->searchField()->text().isEmpty());
        QTest::qWait(100);
        QCOMPARE(backend().requestsTo(kSaved).size(), savedRequests);
    }

    void activityEntryTexts()
    {
        // entryText leaves the message as it is when there is no GIF. When gif_url is set, the
        // empty curly-quote pair is removed, which leaves the two spaces that were around it.
        Msglst plain;
        plain.msgString = QStringLiteral("Tom said \u201C\u201D hi");
        plain.gif_url = QString();
        QCOMPARE(ProfileActivitiesView::entryText(plain), QStringLiteral("Tom said \u201C\u201D hi"));
        Msglst withGif = plain;
        withGif.gif_url = QStringLiteral("http://127.0.0.1/x.gif");
        QCOMPARE(ProfileActivitiesView::entryText(withGif), QStringLiteral("Tom said  hi"));
        QCOMPARE(ProfileActivitiesView::kindIcon("hug"), QStringLiteral(":/assets/images/hug.png"));
        // An unknown kind has no icon, which matches the expectation built in activities.
        QCOMPARE(ProfileActivitiesView::kindIcon("anything"), QString());
    }

    void savedItems()
    {
        // The Saved list shows one savedEntry per seeded item, and the first title is the seed's
        // first.
        open();
        QTRY_VERIFY(m_page->mainView()->savedLink()->isVisible());
        click(m_page->mainView()->savedLink());
        ProfileSavedView *view = m_page->savedView();
        QTRY_COMPARE(view->content()->shown(), StreamStateView::Shown::Content);
        QCOMPARE(view->content()->current()->findChildren<QWidget *>("savedEntry").size(),
                 int(m_demo.savedItems.size()));
        QCOMPARE(labelTexts(view->content()->current(), "savedTitle").first(),
                 QStringLiteral("Managing breathlessness at night"));

        // "Share" does nothing and leaves the menu open.
        view->openMenuFor(0);
        QTRY_VERIFY(view->openMenu() && view->openMenu()->isVisible());
        // "Share" has no effect: after a short wait the same menu is still open.
        click(view->openMenu()->findChild<QWidget *>("shareEntry"));
        QTest::qWait(50);
        QVERIFY(view->openMenu() && view->openMenu()->isVisible());

        // A refused removal changes nothing.
        backend().queueOverride("POST", kRemove, {200, R"({"meta":{"message":"No","code":0}})"});
        // The refused removal sends one request, and the menu stays open with nothing removed.
        click(view->openMenu()->findChild<QWidget *>("removeEntry"));
        QTRY_COMPARE(backend().requestsTo(kRemove).size(), size_t(1));
        QTest::qWait(100);
        QVERIFY(view->openMenu() && view->openMenu()->isVisible());

        // A removal: the list is fetched again without it, the menu closes.
        const size_t before = backend().requestsTo(kSaved).size();
        // A successful removal closes the menu, so openMenu becomes null. The body carries the
        // first item's save id and the user id, and the list is fetched once more with one entry
        // fewer.
        click(view->openMenu()->findChild<QWidget *>("removeEntry"));
        QTRY_VERIFY(!view->openMenu());
        const FakeJson body = backend().requestsTo(kRemove).back().json();
        QCOMPARE(body["commonissuesSaveId"], m_demo.savedItems[0]["commonissuesSaveId"]);
        QCOMPARE(body["user_id"].get<int>(), m_demo.userId);
        QTRY_COMPARE(backend().requestsTo(kSaved).size(), before + 1);
        QTRY_COMPARE(view->content()->current()->findChildren<QWidget *>("savedEntry").size(),
                     int(m_demo.savedItems.size()) - 1);

        // A search that finds nothing.
        state()->toggleSearch();
        // Typing "qq" finds nothing, so the list shows its empty text.
        QTest::keyClicks(view->header()->searchField(), QStringLiteral("qq"));
        QTRY_VERIFY(view->content()->current()->findChild<QLabel *>("emptyText"));
        QCOMPARE(view->content()->current()->findChild<QLabel *>("emptyText")->text(),
                 QStringLiteral("No Saved Result Found"));
    }

    // Every return to the profile view fetches the profile anew.
    void backArrowsFetchAgain()
    {
        // Opening the page fetches the profile once, and the edit form fetches it again. Going
        // back from the edit view must then make a third fetch.
        open();
        openEdit();
        QTRY_COMPARE(backend().requestsTo(kUser).size(), size_t(2));
        click(edit()->header()->backArrow());
        QCOMPARE(m_page->currentView(), static_cast<QWidget *>(m_page->mainView()));
        QTRY_COMPARE(backend().requestsTo(kUser).size(), size_t(3));
        QTRY_COMPARE(m_page->mainView()->content()->shown(), StreamStateView::Shown::Content);
    }

    // "Activities" or "Saved" opened with the keyboard: it starts on the
    // header's back arrow (drawn first, at the left), not on the search at
    // the right; Back gives it to the link again.
    void listViewsStartOnTheirBackArrow_data()
    {
        // One row per list view, since both are opened from a link on the profile view.
        QTest::addColumn<bool>("saved");
        QTest::newRow("activities") << false;
        QTest::newRow("saved") << true;
    }
    // The window must be active for focus to move. The link gets focus as if by Tab, and Space
    // opens its view. Focus goes to the back arrow, Tab moves it to the search button, and
    // Shift+Tab then Space goes back, where focus returns to the link.
    void listViewsStartOnTheirBackArrow()
    {
        QFETCH(bool, saved);
        open();
        m_shell->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
        QTRY_VERIFY(m_page->mainView()->savedLink()->isVisible());
        QWidget *link = saved ? m_page->mainView()->savedLink() : m_page->mainView()->activitiesLink();
        link->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), link);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        SearchHeader *header = saved ? m_page->savedView()->header() : m_page->activitiesView()->header();
        QTRY_VERIFY(header->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(header->backArrow()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(header->searchButton()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(m_page->currentView(), static_cast<QWidget *>(m_page->mainView()));
        QTRY_COMPARE(QApplication::focusWidget(), link);
    }

    // Opening the search of "Activities" or "Saved" puts the focus into the
    // field: the first keystrokes search.
    void searchTakesTheFirstKeystrokes_data()
    {
        // One row per list view. Each uses its own request path but the same "Search" parameter.
        QTest::addColumn<bool>("saved");
        QTest::newRow("activities") << false;
        QTest::newRow("saved") << true;
    }
    // The test waits for the view's first fetch and then opens the search. The field must take
    // focus by itself: keyClicks with no target sends the keys to the focused widget, and they
    // must reach the field and the shared state.
    void searchTakesTheFirstKeystrokes()
    {
        QFETCH(bool, saved);
        open();
        m_shell->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
        QTRY_VERIFY(m_page->mainView()->savedLink()->isVisible());
        click(saved ? m_page->mainView()->savedLink() : m_page->mainView()->activitiesLink());
        SearchHeader *header = saved ? m_page->savedView()->header() : m_page->activitiesView()->header();
        const std::string path = saved ? kSaved : kYou;
        const char *param = "Search";
        QTRY_VERIFY(!backend().requestsTo(path).empty());
        header->searchButton()->click();
        QVERIFY(header->searchField()->isVisible());
        QTRY_VERIFY(header->searchField()->hasFocus());
        QTest::keyClicks(nullptr, QStringLiteral("ox"));
        QCOMPARE(header->searchField()->text(), QStringLiteral("ox"));
        QCOMPARE(state()->searchController.text(), QStringLiteral("ox"));
        // Typing "ox" also sends a search for "o", so any_of looks for one request whose Search
        // value is exactly "ox".
        auto searched = [&] {
            const auto requests = backend().requestsTo(path);
            return std::any_of(requests.begin(), requests.end(), [param](const RecordedRequest &request) {
                const auto it = request.params.find(param);
                return it != request.params.end() && it->second == "ox";
            });
        };
        QTRY_VERIFY(searched());
    }

    // A choice box as long as its text: an "Other" text of several lines
    // makes its row as high as its lines.
    void symptomRowsGrowWithTheirText()
    {
        {
            std::lock_guard lock(backend().dataMutex());
            // The stored string holds three symptoms. The long Other text belongs to the "Other"
            // box, so the card shows three boxes, not four.
            backend().findUserById(m_demo.userId)->profile["types_of_symptoms"] =
                "Fatigue|:Other|:(a cough that wakes me at night, and sweats that come with it)|:Wheezing";
        }
        open();
        QTRY_COMPARE(m_page->mainView()->content()->shown(), StreamStateView::Shown::Content);
        QWidget *list = profileCard()->findChild<QWidget *>("symptomList");
        QVERIFY(list);
        const QList<TickBox *> boxes = list->findChildren<TickBox *>();
        QCOMPARE(boxes.size(), 3);
        TickBox *other = boxes[1];
        QVERIFY(other->text().startsWith("Other ("));
        // Laid out: the second box stands beside or under the first.
        QTRY_VERIFY(list->isVisible() && boxes[1]->pos() != boxes[0]->pos());
        // The long Other text must wrap over more than two lines, and each box must be at least as
        // tall as its heightForWidth at its current width.
        QVERIFY(other->label()->height() > 2 * other->label()->fontMetrics().lineSpacing());
        for (TickBox *box : boxes) {
            QVERIFY2(showsAllLines(box->label()), qPrintable(box->text()));
            QVERIFY(box->height() >= box->heightForWidth(box->width()));
        }
        // Nothing stands on another.
        for (TickBox *a : boxes)
            for (TickBox *b : boxes)
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                         qPrintable(QStringLiteral("%1 %2,%3 %4x%5 / %6,%7 %8x%9")
                                        .arg(a->text())
                                        .arg(a->x())
                                        .arg(a->y())
                                        .arg(a->width())
                                        .arg(a->height())
                                        .arg(b->x())
                                        .arg(b->y())
                                        .arg(b->width())
                                        .arg(b->height())));
    }

    // Text from the server is shown as the characters it holds, on every
    // kind of entry of the page.
    void serverTextIsShownAsText_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("profile") << "profile";
        QTest::newRow("activities") << "activities";
        QTest::newRow("saved") << "saved";
    }
    // The user's name, stage name, summary and username are replaced with hostileText values, as
    // are any of four fields that are present on the "by you" activity and saved entries. The
    // symptoms get a hostile item plus an Other text written as a tag.
    void serverTextIsShownAsText()
    {
        QFETCH(QString, view);
        {
            std::lock_guard lock(backend().dataMutex());
            FakeUser *user = backend().findUserById(m_demo.userId);
            user->username = hostileText("user").toStdString();
            for (const char *key : {"name", "stage_name", "summary"})
                user->profile[key] = hostileText(key).toStdString();
            user->profile["types_of_symptoms"] =
                ("Fatigue|:" + hostileText("symptom") + "|:Other|:(<i>sweats</i>)").toStdString();
            for (FakeJson *list : {&user->activityByYou, &user->savedItems}) {
                for (FakeJson &entry : *list) {
                    for (const char *key : {"msgString", "dateDiff", "title", "description"})
                        if (entry.contains(key))
                            entry[key] = hostileText(key).toStdString();
                }
            }
        }
        open();
        QWidget *root = nullptr;
        // Each row opens one view and expects a label to hold the stored string exactly.
        // labelsReadingMarkup must then find no label under that view's root.
        if (view == QLatin1String("profile")) {
            QTRY_COMPARE(m_page->mainView()->content()->shown(), StreamStateView::Shown::Content);
            root = profileCard();
            QVERIFY(labelTexts(root, QString()).contains(hostileText("name")));
            QCOMPARE(labelTexts(root, "roleLine"), QStringList{"Patient - " + isolatedText(hostileText("stage_name"))});
            QVERIFY(tickTexts(root).contains(hostileText("symptom")));
            QVERIFY(tickTexts(root).contains("Other (" + isolatedText("<i>sweats</i>") + ")"));
        } else if (view == QLatin1String("activities")) {
            click(m_page->mainView()->activitiesLink());
            QTRY_COMPARE(m_page->activitiesView()->content()->shown(), StreamStateView::Shown::Content);
            root = m_page->activitiesView()->content()->current();
            QCOMPARE(labelTexts(root, "entryText").first(), hostileText("msgString"));
        } else {
            click(m_page->mainView()->savedLink());
            QTRY_COMPARE(m_page->savedView()->content()->shown(), StreamStateView::Shown::Content);
            root = m_page->savedView()->content()->current();
            QCOMPARE(labelTexts(root, "savedTitle").first(), hostileText("title"));
        }
        QCOMPARE(labelsReadingMarkup(root), QStringList());
    }

    // A control that sends data sends once however often it is pressed while
    // its answer is on its way, and looks busy meanwhile.
    void onePressOneRequest_data()
    {
        // Saving and removing a saved item are the two controls under test that send data.
        QTest::addColumn<QString>("control");
        QTest::newRow("save") << "save";
        QTest::newRow("remove saved item") << "remove";
    }
    void onePressOneRequest()
    {
        QFETCH(QString, control);
        open();
        if (control == QLatin1String("save")) {
            openEdit();
            // Delaying the edit request by 600 ms keeps it in flight, so the two extra presses
            // land while the button shows it is busy. Only one request may reach kEdit.
            backend().setDelay("POST", kEdit, 600);
            save();
            QTRY_VERIFY(edit()->saveButton()->isLoading());
            save();
            save();
            QTRY_COMPARE(m_page->currentView(), static_cast<QWidget *>(m_page->mainView()));
            QVERIFY(!state()->isLoading());
            QCOMPARE(backend().requestsTo(kEdit).size(), size_t(1));
        } else {
            click(m_page->mainView()->savedLink());
            ProfileSavedView *view = m_page->savedView();
            QTRY_COMPARE(view->content()->shown(), StreamStateView::Shown::Content);
            view->openMenuFor(0);
            QTRY_VERIFY(view->openMenu() && view->openMenu()->isVisible());
            // While the removal is delayed, the state reports removing and the menu entry is
            // disabled, so the second click cannot send again.
            backend().setDelay("POST", kRemove, 600);
            QWidget *remove = view->openMenu()->findChild<QWidget *>("removeEntry");
            click(remove);
            QTRY_VERIFY(state()->isRemoving());
            QVERIFY(!remove->isEnabled());
            click(remove);
            // The test also calls the state's deleteSaveData with an empty Data while the removal
            // is running. The counts that follow still expect one request, with none after it.
            state()->deleteSaveData(response_save_profile::Data{});
            QTRY_VERIFY(!view->openMenu());
            // The one request arrives; once its answer is in, nothing followed it.
            QTRY_COMPARE(backend().requestsTo(kRemove).size(), size_t(1));
            QTRY_VERIFY(!state()->isRemoving());
            QCOMPARE(backend().requestsTo(kRemove).size(), size_t(1));
        }
    }

    // The fields of the edit view are boxes with an outline on the white
    // page, as on every form, not text that reads as a label.
    void fieldsShowTheirBox_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("name") << "name";
        QTest::newRow("summary") << "summary";
        QTest::newRow("other") << "other";
        QTest::newRow("phone") << "phone";
    }
    // The phone row measures the whole phone field. The Other row first ticks Other so its field
    // is shown.
    void fieldsShowTheirBox()
    {
        QFETCH(QString, field);
        open();
        openEdit();
        FormField *shown = nullptr;
        if (field == QLatin1String("name"))
            shown = edit()->nameField();
        else if (field == QLatin1String("summary"))
            shown = edit()->summaryField();
        else if (field == QLatin1String("phone"))
            shown = edit()->phoneField();
        else {
            edit()->symptomBoxes()[8]->tap();
            shown = edit()->otherField();
        }
        QTRY_VERIFY(shown->isVisible());
        // The outline runs all round the box.
        QVERIFY2(paintedPixels(shown, FormField::boxOutline(), 12) > shown->width(),
                 qPrintable(QString::number(paintedPixels(shown, FormField::boxOutline(), 12))));
    }

    // A page that goes while one of its fields holds the focus takes the
    // field down quietly (the field's focus-out runs while it is destroyed).
    void pageGoesWithAFocusedField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("name") << "name";
        QTest::newRow("summary") << "summary";
        QTest::newRow("other") << "other";
        QTest::newRow("phone") << "phone";
    }
    // The phone row focuses the field's line edit. The other rows focus their form editor.
    void pageGoesWithAFocusedField()
    {
        QFETCH(QString, field);
        open();
        m_shell->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
        openEdit();
        QWidget *editor = nullptr;
        if (field == QLatin1String("name")) {
            editor = edit()->nameField()->editor();
        } else if (field == QLatin1String("summary")) {
            editor = edit()->summaryField()->editor();
        } else if (field == QLatin1String("other")) {
            if (!edit()->symptomBoxes()[8]->isTicked())
                edit()->symptomBoxes()[8]->tap();
            editor = edit()->otherField()->editor();
        } else {
            editor = edit()->phoneField()->lineEdit();
        }
        editor->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(editor->hasFocus());
        // Typing and then a Shift+Left selection leave text and a selection in the field. The
        // focus-out that runs during destruction therefore has state to handle.
        QTest::keyClicks(editor, QStringLiteral("7 x"));
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier); // a selection too
        QPointer<QWidget> gone(editor);
        // Deleting the page must also delete the focused editor, and m_page must become null. The
        // test passes if this happens without a crash.
        delete m_page.data();
        QVERIFY(!gone);
        QVERIFY(!m_page);
    }

    // The grade's information shows above its mark, and below it when the
    // screen has no room above; never off the screen.
    void gradeTipStaysOnScreen_data()
    {
        // The expected points imply the tip is centred on the mark and sits 6 pixels above or
        // below it.
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("tip");
        QTest::addColumn<QPoint>("expected");
        // On a screen of 1000 x 800, for a mark of 24 x 24.
        const QSize tip(420, 300);
        // Room above: x = 500 - 210 = 290, and y = 500 - 6 - 300 = 194.
        QTest::newRow("room above") << QRect(488, 500, 24, 24) << tip << QPoint(290, 194);
        // Near the top: above would need y = -206, so the tip goes below at 124 + 6 = 130.
        QTest::newRow("near the top") << QRect(488, 100, 24, 24) << tip << QPoint(290, 130);
        // Near the left: the centred x of 22 - 210 is negative, so it is clamped to 0.
        QTest::newRow("near the left") << QRect(10, 500, 24, 24) << tip << QPoint(0, 194);
        // Near the right: the centred x is 982 - 210 = 772, which would end at 1192, so it is
        // clamped to 1000 - 420 = 580.
        QTest::newRow("near the right") << QRect(970, 500, 24, 24) << tip << QPoint(580, 194);
        // A 600-high tip fits neither above (350 - 606 < 0) nor below (380 + 600 > 800), so y is
        // clamped to 800 - 600 = 200.
        QTest::newRow("no room either side") << QRect(488, 350, 24, 24) << QSize(420, 600) << QPoint(290, 200);
    }
    void gradeTipStaysOnScreen()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, tip);
        QFETCH(QPoint, expected);
        const QRect screen(0, 0, 1000, 800);
        // tipPosition is a pure function of the mark, the tip size and the screen, so it is
        // checked without a window. In every row the whole tip must stay on the screen.
        const QPoint at = ProfileEditView::tipPosition(anchor, tip, screen);
        QCOMPARE(at, expected);
        QVERIFY(screen.contains(QRect(at, tip)));
    }
    // Sending Enter directly to the mark shows the tip. The tip is found among the top-level
    // widgets by object name, must lie inside the screen's available area, and hides on Leave.
    void gradeTipShownOnScreen()
    {
        open();
        m_shell->window.move(0, 0);
        openEdit();
        QWidget *mark = edit()->gradeInfo();
        QTRY_VERIFY(mark->isVisible());
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(mark, &enter);
        QWidget *tip = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("gradeTip") && widget->isVisible())
                tip = widget;
        QVERIFY(tip);
        const QRect screen = mark->screen()->availableGeometry();
        QVERIFY2(screen.contains(tip->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(tip->x())
                                                                  .arg(tip->y())
                                                                  .arg(tip->width())
                                                                  .arg(tip->height())));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(mark, &leave);
        QVERIFY(!tip->isVisible());
    }

    // Tab goes down the edit form as it shows, the parts built again from
    // the loaded profile and from a tick included, and the Grade's text
    // shows while the keyboard is on its mark.
    void tabFollowsTheForm()
    {
        open();
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
        openEdit();
        QTRY_VERIFY(edit()->gradeDropdown() && edit()->gradeDropdown()->isVisible() && edit()->medicationTree()
                    && edit()->medicationTree()->isVisible());
        // The expected list is rebuilt on each call. The first category's drugs follow its row
        // only while they exist, so one lambda serves both walks.
        const auto expected = [this] {
            QList<QWidget *> stops{edit()->nameField()->editor(), edit()->gradeDropdown(), edit()->gradeInfo(),
                                   edit()->summaryField()->editor()};
            for (TickBox *box : edit()->symptomBoxes())
                stops << box;
            for (TickBox *box : edit()->treatmentBoxes())
                stops << box;
            for (QWidget *row : edit()->categoryRows()) {
                stops << row;
                if (row == edit()->categoryRows().constFirst())
                    for (TickBox *drug : edit()->drugBoxes())
                        stops << drug;
            }
            // The phone field: its country, then its number.
            stops << edit()->phoneField()->countryButton() << edit()->phoneField()->lineEdit()
                  << edit()->photoButton() << edit()->saveButton()->button();
            return stops;
        };
        const auto tipShown = [] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("gradeTip") && widget->isVisible())
                    return true;
            return false;
        };
        const auto walk = [&] {
            QList<QWidget *> met{edit()->nameField()->editor()};
            met.front()->setFocus(Qt::TabFocusReason);
            // The cap of 60 stops the loop if Tab never reaches the save button, so a wrong order
            // fails the comparison instead of hanging.
            while (met.size() < 60 && met.last() != edit()->saveButton()->button()) {
                QTest::keyClick(met.last(), Qt::Key_Tab);
                met << QApplication::focusWidget();
                // While focus is on the grade mark, the focus mark is drawn and the tip is shown.
                // The next Tab must hide the tip again.
                if (met.last() == edit()->gradeInfo()) {
                    QVERIFY(AppStyle::showsFocusMark(met.last()));
                    QVERIFY(tipShown());
                }
                if (met.at(met.size() - 2) == edit()->gradeInfo())
                    QVERIFY(!tipShown());
            }
            QCOMPARE(met, expected());
        };
        walk();
        // A failed QVERIFY inside the lambda returns only from the lambda, so the test checks for
        // failure here before going on.
        if (QTest::currentTestFailed())
            return;

        // The first category opened from the keyboard: the keyboard stays on
        // its row, and Tab goes on into its drugs.
        QWidget *first = edit()->categoryRows().constFirst();
        // Return on the first category opens its drugs but keeps focus on its row. The second walk
        // then expects the drugs right after that row.
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Return);
        QTRY_VERIFY(!edit()->drugBoxes().isEmpty() && edit()->drugBoxes().constFirst()->isVisible());
        QCOMPARE(QApplication::focusWidget(), edit()->categoryRows().constFirst());
        walk();
    }

    // Every scrolling part of the page has the pages' scroll bar.
    void scrollBarsHaveThePageLook()
    {
        open();
        openEdit();
        // The edit view's scroll area and all three lists must use the pages' scroll bar style.
        // The Activities and Saved lists are checked without opening those views.
        QCOMPARE(edit()->scrollArea()->verticalScrollBar()->styleSheet(), PageStyle::scrollBarStyle());
        for (RefreshList *list : {m_page->mainView()->list(), m_page->activitiesView()->list(),
                                  m_page->savedView()->list()})
            QCOMPARE(list->verticalScrollBar()->styleSheet(), PageStyle::scrollBarStyle());
    }

    void listFailureShowsTheError()
    {
        // setOverride stays in place until clearOverrides, so every profile fetch fails with 503
        // until then and the main view shows its error.
        backend().setOverride("GET", kUser, {503, "{}"});
        open();
        QTRY_COMPARE(m_page->mainView()->content()->shown(), StreamStateView::Shown::Error);
        // The whole message, in the error colour.
        auto *error = qobject_cast<Error *>(m_page->mainView()->content()->current());
        QVERIFY(error);
        QTRY_VERIFY(error->messageLabel()->isVisible());
        QVERIFY(showsAllLines(error->messageLabel()));
        // The message must show all its lines and paint more than 20 pixels in the error red.
        QVERIFY(paintedPixels(error->messageLabel(), WidgetStyle::errorRed()) > 20);
        backend().clearOverrides();
        // After the overrides are cleared, the error view's ElevatedButton retries and the profile
        // content appears.
        auto *retry = m_page->mainView()->content()->current()->findChild<ElevatedButton *>();
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(m_page->mainView()->content()->shown(), StreamStateView::Shown::Content);
    }
};

// QTEST_MAIN creates the application and runs the private slots, and the moc include is needed
// because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestProfilePage)
#include "tst_profilepage.moc"
