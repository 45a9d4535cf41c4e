// The feeling slider: moving it only changes the card; "Done" posts the
// feeling to the local fake back end over real HTTP, stores the feeling that
// the answer names, and closes the weather drawer; a refused feeling gives an
// alert. Also the feeling card widget and the models' JSON forms.

#include "AwaitTask.h"
#include "FakeAccounts.h"
#include "FakePositionSource.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/AppModel.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "networking/RequestFailure.h"
#include "global/OffThread.h"
#include "model/feeling_type/ResponseFeeling.h"
#include "pages/readingdesktop/live/FeelingCard.h"
#include "pages/readingdesktop/live/LivePage.h"
#include "pages/readingdesktop/live/LivePageState.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "pages/readingdesktop/live/SuggestionOverlay.h"
#include "pages/readingdesktop/live/WeatherDrawer.h"
#include "platform/api/WindowManagerPlugin.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

const std::string kFeelingPath = "/api/reading/add_how_to_feeling";
// 10:41:07.250 local time on 5 March 2026.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 41, 7, 250), Qt::LocalTime);

// Builds a feeling answer body: the record carrying the given type (unless withRecord is false),
// then a meta envelope with code and message from FakeAccounts::envelopeB. The type is a FakeJson
// so a row can pass a string, as "a wrong type" does. Example: feelingAnswer(2, 1) is an accepted
// answer naming type 2, which done expects to be stored as "Not Well" with slider value 2.0.
FakeJson feelingAnswer(FakeJson type, int code, const std::string &message = "Success", bool withRecord = true)
{
    FakeJson body = FakeJson::object();
    // With withRecord false only meta is written; the "accepted without the record" row uses this
    // and must end in the general sentence with nothing stored.
    if (withRecord)
        body["obj_add_how_I_feeling"] = FakeJson{{"feeling_id", 7},
                                                 {"user_id", 101},
                                                 {"type", type},
                                                 {"record_date", "2026-03-05T10:41:07.000Z"},
                                                 {"created_date", "2026-03-05T10:41:07.000Z"},
                                                 {"created_by", 101},
                                                 {"updated_date", "2026-03-05T10:41:07.000Z"},
                                                 {"updated_by", 101},
                                                 {"deleted_date", "2026-03-05T10:41:07.000Z"},
                                                 {"deleted_by", 101}};
    // Meta is added in every case, so even a body without the record carries a code and message.
    body["meta"] = FakeAccounts::envelopeB(code, message);
    return body;
}

} // namespace

// Each test gets a fresh back end, preference store and model from init, and cleanup tears them
// down, so rows never see one another's requests or stored values.
class FeelingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::shared_ptr<MemoryPreferences> m_preferences;
    std::unique_ptr<AppModel> m_model;
    // Set by signIn to the signed-in user's id; requestBody compares the ids in the sent body
    // against it.
    int m_userId = 0;

    // Gives tests the fake inside the local back end, for answer overrides and the log of received
    // requests.
    FakeBackend &fake() { return m_backend->backend(); }

    // Stores the matching user's id and "Bearer " token through LocalStorageService, awaiting each
    // write so both are in place before a test acts. If no user has that name, nothing is stored
    // and m_userId keeps its value.
    void signIn(const std::string &username)
    {
        // The fake's user list is read under its data mutex, so it is not read while the fake
        // changes it.
        std::lock_guard lock(fake().dataMutex());
        for (const auto &user : fake().users()) {
            if (user.username == username) {
                m_userId = user.userId;
                awaitTask(LocalStorageService::setUserId(QString::number(user.userId)));
                awaitTask(LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token)));
            }
        }
    }

    // Reads a raw preference; an invalid QVariant means the key was never written, which is how
    // tests check that nothing was stored.
    QVariant stored(const char *key) const { return m_preferences->values().value(QString::fromLatin1(key)); }

private slots:
    void init()
    {
        // A fixed clock makes the dates in the request body predictable; requestBody derives its
        // expected moment from the same time.
        Clock::setSource([] { return kNow; });
        m_backend = std::make_unique<LocalBackend>();
        m_preferences = std::make_shared<MemoryPreferences>();
        // In-memory stores make every test start with empty preferences and credentials.
        LocalStorageService::useStores(m_preferences, std::make_shared<MemoryCredentialStore>());
        LivePageState::setEnvironment({[] { return std::shared_ptr<WindowManagerPlugin>(); }});
        FakePositionSource::Script script;
        // The fake position source reports its service disabled.
        script.serviceEnabled = false;
        LiveWeather::setPositionSourceFactory([script] { return std::make_unique<FakePositionSource>(script); });
        m_model = std::make_unique<AppModel>();
        // Every test starts signed in as "demo"; noUserIdSendsNothing replaces the stores
        // afterwards to undo this.
        signIn("demo");
    }

    void cleanup()
    {
        // Objects queued with deleteLater are deleted before the wait below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Answers still being decoded finish here rather than after the
        // test, when nothing would resume them any more.
        QTRY_COMPARE(OffThreadPool::unfinished(), 0);
        m_backend.reset();
        m_model.reset();
        // Empty functions reset the clock and both factories, so no hook from this test reaches
        // the next one.
        Clock::setSource({});
        LivePageState::setEnvironment({});
        LiveWeather::setPositionSourceFactory({});
    }

    // Moving the slider changes the card's fields at once and stores nothing;
    // place suggestions on screen go away.
    void sliderMoves()
    {
        LivePageState state(*m_model);
        // The overlay is shown first so the test can see the slider hide it.
        state.weather().showOverlay();
        QVERIFY(state.weather().suggestionOverlayShown());
        QSignalSpy changes(&state, &LivePageState::changed);
        const QStringList texts{"Sick", "Not Well", "Alright", "Well", "Very Well"};
        // Positions 1 to 5 map in order onto the five texts; position 3, for example, gives
        // texts[2], "Alright".
        for (int position = 1; position <= 5; ++position) {
            state.onFeelingSliderChanged(position);
            QCOMPARE(state.feelingSliderValue(), std::optional<double>(position));
            QCOMPARE(state.feelingText(), std::optional<QString>(texts[position - 1]));
        }
        QVERIFY(!state.weather().suggestionOverlayShown());
        // Only a lower bound is checked: each of the five moves must emit at least once.
        QVERIFY(changes.size() >= 5);
        // The slider alone writes no preference and sends no request.
        QVERIFY(!stored("PREF_FEELINGTYPE").isValid());
        QVERIFY(!stored("current_slider_value").isValid());
        QVERIFY(fake().requestsTo(kFeelingPath).empty());
    }

    // "Done": what is sent, what is stored (by the answer's type), whether
    // the drawer toggles and whether an alert shows.
    void done_data()
    {
        // Position 0 takes the branch in done that reads the empty store instead of moving the
        // slider.
        QTest::addColumn<int>("position");         // 0: the slider was never moved and nothing is stored
        // Besides JSON text, the markers "<500>", "<html>" and "<closed>" are turned into
        // overrides at the start of done.
        QTest::addColumn<QString>("answer");       // empty: the fake back end's own answer
        // The type the request body must carry: the position, or 3 when the slider was never
        // moved.
        QTest::addColumn<int>("sentType");
        QTest::addColumn<QString>("storedText");   // empty: nothing stored
        // Checked only when storedText is not empty.
        QTest::addColumn<double>("storedSlider");
        QTest::addColumn<bool>("toggled");
        QTest::addColumn<QString>("alert");        // empty: none

        // Turns a FakeJson body into the text the answer column holds.
        const auto a = [](const FakeJson &json) { return QString::fromStdString(json.dump()); };
        QTest::newRow("accepted by the back end") << 4 << QString() << 4 << "Well" << 4.0 << true << QString();
        // The slider sent 4 but the answer names 2, and storage follows the answer: "Not Well" and
        // 2.0.
        QTest::newRow("stored by the answer's type, not the slider")
            << 4 << a(feelingAnswer(2, 1)) << 4 << "Not Well" << 2.0 << true << QString();
        QTest::newRow("never moved: type 3")
            << 0 << a(feelingAnswer(3, 1)) << 3 << "Alright" << 3.0 << true << QString();
        // Type 9 stores nothing, yet the drawer still toggles and no alert is shown.
        QTest::newRow("a type outside 1 to 5 stores nothing")
            << 5 << a(feelingAnswer(9, 1)) << 5 << QString() << 0.0 << true << QString();
        // A meta code of 0 keeps the drawer open and the alert carries the answer's own message.
        QTest::newRow("code other than 1: the alert")
            << 1 << a(feelingAnswer(1, 0, "Feeling could not be saved")) << 1 << QString() << 0.0 << false
            << "Feeling could not be saved";
        // With an empty message the alert falls back to FailureMessage::somethingWentWrong.
        QTest::newRow("code other than 1 without a message: the general sentence")
            << 1 << a(feelingAnswer(1, 0, "")) << 1 << QString() << 0.0 << false << FailureMessage::somethingWentWrong;
        // A feeling not stored, or not known to be, says so, and the drawer
        // stays open with the slider where it is.
        const QString status500 = QStringLiteral(
            "Error During Communication: Error occured while Communication with Server with StatusCode : 500");
        QTest::newRow("accepted without the record: the general sentence")
            << 2 << a(feelingAnswer(2, 1, "Success", false)) << 2 << QString() << 0.0 << false
            << FailureMessage::somethingWentWrong;
        // Meta with "search" set to a string; the model accepts only null there, so the answer
        // cannot be read.
        QTest::newRow("an answer with search set cannot be read")
            << 2 << QStringLiteral(R"({"meta":{"message":"x","status":"x","code":1,"total":0,"searchby":0,)"
                                   R"("search":"a","per_page":0,"current_page":0,"filter":null}})")
            << 2 << QString() << 0.0 << false << FailureMessage::unreadableAnswer;
        QTest::newRow("a wrong type") << 2 << a(feelingAnswer("three", 1)) << 2 << QString() << 0.0 << false
                                      << FailureMessage::unreadableAnswer;
        // "{}" parses but holds neither meta nor record, which yields the general sentence rather
        // than the unreadable-answer one.
        QTest::newRow("an empty object") << 2 << QStringLiteral("{}") << 2 << QString() << 0.0 << false
                                         << FailureMessage::somethingWentWrong;
        QTest::newRow("a web page") << 2 << QStringLiteral("<html>") << 2 << QString() << 0.0 << false
                                    << FailureMessage::unreadableAnswer;
        // A 500 status yields the communication sentence with the status code, not a body-based
        // message.
        QTest::newRow("a server error") << 2 << QStringLiteral("<500>") << 2 << QString() << 0.0 << false << status500;
        // The alert here is RequestFailure::mayHaveArrived, since the request went out before the
        // connection closed.
        QTest::newRow("the connection closed after the request")
            << 2 << QStringLiteral("<closed>") << 2 << QString() << 0.0 << false << RequestFailure::mayHaveArrived;
    }

    void done()
    {
        QFETCH(int, position);
        QFETCH(QString, answer);
        QFETCH(int, sentType);
        QFETCH(QString, storedText);
        QFETCH(double, storedSlider);
        QFETCH(bool, toggled);
        QFETCH(QString, alert);
        // An empty answer sets no override, so the fake answers by itself.
        if (answer == QLatin1String("<500>"))
            fake().setOverride("POST", kFeelingPath, {500, "{}", "application/json", 0});
        else if (answer == QLatin1String("<html>"))
            fake().setOverride("POST", kFeelingPath, {200, "<html><body>502 Bad Gateway</body></html>", "text/html"});
        else if (answer == QLatin1String("<closed>"))
            fake().setOverride("POST", kFeelingPath, {200, feelingAnswer(2, 1).dump(), "application/json", 0, true});
        else if (!answer.isEmpty())
            fake().setOverride("POST", kFeelingPath, {200, answer.toStdString(), "application/json", 0});

        LivePageState state(*m_model);
        // Position 0: getBlocData reads the empty store and the position becomes none, so the
        // click sends type 3 as the "never moved" row expects.
        if (position > 0)
            state.onFeelingSliderChanged(position);
        else
            awaitTask(state.getBlocData()); // nothing stored: the position becomes none
        // The spies are made after the slider step, so only the click's outcomes are counted.
        QSignalSpy toggles(&state, &LivePageState::endDrawerToggleRequested);
        QSignalSpy alerts(&state, &LivePageState::alertRequested);
        awaitTask(state.onClickFeeling());

        const auto requests = fake().requestsTo(kFeelingPath);
        // Exactly one request is sent in every row, refused and failed ones included.
        QCOMPARE(int(requests.size()), 1);
        const FakeJson body = requests.front().json();
        QCOMPARE(body["type"].get<int>(), sentType);
        QCOMPARE(toggles.size(), toggled ? 1 : 0);
        QCOMPARE(alerts.size(), alert.isEmpty() ? 0 : 1);
        // The alert text is the signal's first argument.
        if (!alert.isEmpty())
            QCOMPARE(alerts.first().first().toString(), alert);
        if (storedText.isEmpty()) {
            QVERIFY(!stored("PREF_FEELINGTYPE").isValid());
            QVERIFY(!stored("current_slider_value").isValid());
        } else {
            // Read back through the service's typed getters, so the stored text and number are
            // checked as the app reads them.
            QCOMPARE(awaitTask(LocalStorageService::getFeelingType()), std::optional<QString>(storedText));
            QCOMPARE(awaitTask(LocalStorageService::getcurrentSliderType()), std::optional<double>(storedSlider));
        }
        // The card keeps what the slider shows.
        QCOMPARE(state.sliderPosition(), sentType);
    }

    // The request body: every key in order, the dates the clock truncated to
    // whole seconds in UTC, the user id as a number.
    void requestBody()
    {
        LivePageState state(*m_model);
        state.onFeelingSliderChanged(5);
        awaitTask(state.onClickFeeling());
        const auto requests = fake().requestsTo(kFeelingPath);
        QCOMPARE(int(requests.size()), 1);
        const FakeJson body = requests.front().json();
        QStringList keys;
        // Keys are collected in the order the body holds them, so the comparison checks order as
        // well as the set.
        for (const auto &[key, value] : body.items())
            keys << QString::fromStdString(key);
        QCOMPARE(keys, QStringList({"feeling_id", "user_id", "type", "record_date", "created_date", "created_by",
                                    "updated_date", "updated_by", "deleted_date", "deleted_by"}));
        // The expected date is the fixed clock without its 250 ms, converted to UTC and written
        // with a ".000Z" suffix.
        const std::string moment =
            QDateTime(QDate(2026, 3, 5), QTime(10, 41, 7), Qt::LocalTime).toUTC().toString("yyyy-MM-ddTHH:mm:ss").toStdString()
            + ".000Z";
        // A new feeling is sent with feeling_id 0.
        QCOMPARE(body["feeling_id"], FakeJson(0));
        QCOMPARE(body["type"], FakeJson(5));
        // All four user fields carry the signed-in id as a JSON number.
        for (const char *key : {"user_id", "created_by", "updated_by", "deleted_by"})
            QCOMPARE(body[key], FakeJson(m_userId));
        for (const char *key : {"record_date", "created_date", "updated_date", "deleted_date"})
            QCOMPARE(body[key].get<std::string>(), moment);
        // The token written by signIn travels as the Authorization header; only its presence is
        // checked.
        QVERIFY(requests.front().header("Authorization").has_value());
    }

    // Without a stored user id (or one that is not a number) nothing is sent.
    void noUserIdSendsNothing_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::newRow("none") << QString();
        QTest::newRow("not a number") << QStringLiteral("abc");
    }

    void noUserIdSendsNothing()
    {
        QFETCH(QString, userId);
        // Fresh stores drop the id and token that signIn wrote; the "abc" row then writes an id
        // that is not a number.
        m_preferences = std::make_shared<MemoryPreferences>();
        LocalStorageService::useStores(m_preferences, std::make_shared<MemoryCredentialStore>());
        if (!userId.isEmpty())
            awaitTask(LocalStorageService::setUserId(userId));
        LivePageState state(*m_model);
        QSignalSpy toggles(&state, &LivePageState::endDrawerToggleRequested);
        awaitTask(state.onClickFeeling());
        // No request and no toggle: the click stops before sending.
        QVERIFY(fake().requestsTo(kFeelingPath).empty());
        QCOMPARE(toggles.size(), 0);
    }

    // On the page: "Done" in the open drawer closes it; a refused feeling
    // leaves it open.
    void doneClosesTheDrawer()
    {
        LivePage page(*m_model);
        page.resize(1250, 800);
        page.show();
        // Waiting for exposure means the drawer and its buttons are on screen before clicks.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.openDrawer();
        QVERIFY(page.state().endDrawerOpen());
        FeelingCard *card = page.drawer()->feelingCard(0);
        QVERIFY(card);

        // A meta code of 0 makes the first click a refused feeling.
        fake().setOverride("POST", kFeelingPath,
                           {200, feelingAnswer(3, 0, "Try again").dump(), "application/json", 0});
        QSignalSpy alerts(&page.state(), &LivePageState::alertRequested);
        card->doneButton()->click();
        // The click starts an asynchronous request, so the alert is awaited with QTRY rather than
        // checked at once.
        QTRY_COMPARE(alerts.size(), 1);
        QVERIFY(page.isDrawerOpen());

        // Without the override the fake's own answer accepts the feeling.
        fake().clearOverrides();
        // The value is set on the widget, so it reaches the state the same way a drag would,
        // giving "Very Well".
        card->slider()->setValue(5);
        card->doneButton()->click();
        QTRY_VERIFY(!page.isDrawerOpen());
        QVERIFY(!page.state().endDrawerOpen());
        QTRY_COMPARE(stored("PREF_FEELINGTYPE"), QVariant(QStringLiteral("Very Well")));
    }

    // The card draws the state: 3 and "Alright" for none; dragging the
    // slider changes every card over the same state (each shown).
    void cardFollowsTheState()
    {
        LivePageState state(*m_model);
        // Both cards draw the same state, so a change made through one must appear in the other.
        FeelingCard first(state);
        FeelingCard second(state);
        first.resize(240, 160);
        first.show();
        second.show();
        // A new page shows position 1 and "Alright" until the store is read.
        QCOMPARE(first.slider()->value(), 1);
        QCOMPARE(first.feelingLabel()->text(), QStringLiteral("Alright"));
        QCOMPARE(first.slider()->minimum(), 1);
        QCOMPARE(first.slider()->maximum(), 5);

        // The widget's change goes to the state, which updates both cards and the label text.
        first.slider()->setValue(2);
        QCOMPARE(state.feelingText(), std::optional<QString>("Not Well"));
        QCOMPARE(first.feelingLabel()->text(), QStringLiteral("Not Well"));
        QCOMPARE(second.slider()->value(), 2);
        QCOMPARE(second.feelingLabel()->text(), QStringLiteral("Not Well"));
        // While moved, the drag text shows the number of the position.
        QCOMPARE(first.dragValueText(), QStringLiteral("2"));

        // Nothing stored: the fields become none, the card shows 3 and "Alright".
        awaitTask(state.getBlocData());
        QCOMPARE(state.feelingSliderValue(), std::nullopt);
        QCOMPARE(first.slider()->value(), 3);
        QCOMPARE(first.feelingLabel()->text(), QStringLiteral("Alright"));
        QCOMPARE(first.dragValueText(), QString());
        // Slider and button both show a pointing-hand cursor.
        QCOMPARE(first.slider()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(first.doneButton()->cursor().shape(), Qt::PointingHandCursor);
    }

    // The answer reads back into the same JSON, keys in order; a search or
    // filter value other than null cannot be read.
    void answerModel()
    {
        const FakeJson answer = feelingAnswer(4, 1);
        // The fake's dump is parsed with the app's Json type, so the model is tested on real text.
        const Json json = Json::parse(answer.dump());
        const ResponseFeeling response = ResponseFeeling::fromJson(json);
        QCOMPARE(response.obj_add_how_I_feeling->type, std::optional<qint64>(4));
        QCOMPARE(response.meta->code, std::optional<qint64>(1));
        // Writing the parsed answer back gives the same text, so both values and key order survive
        // the round trip.
        QCOMPARE(response.toJson().dump(), json.dump());

        Json wrongKind = json;
        // A type given as the string "4" throws instead of being converted.
        wrongKind["obj_add_how_I_feeling"]["type"] = "4";
        QVERIFY_THROWS_EXCEPTION(std::exception, ResponseFeeling::fromJson(wrongKind));
        Json withFilter = json;
        withFilter["meta"]["filter"] = "x";
        QVERIFY_THROWS_EXCEPTION(std::exception, ResponseFeeling::fromJson(withFilter));
        // An empty object reads into a response with no fields and is written back as "{}".
        QCOMPARE(ResponseFeeling::fromJson(Json::object()).toJson().dump(), std::string("{}"));
    }
};

// QTEST_MAIN creates the application and runs each private slot, wrapping every test in init and
// cleanup and feeding rows from the _data slots.
QTEST_MAIN(FeelingTest)
#include "tst_feeling.moc"
