// LoginRepository over real HTTP against the local fake back end: what each
// operation puts on the wire, how the answers (success, envelope-only 401s,
// failures) come back decoded, and the session that sign-in stores.

#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "AwaitTask.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "networking/FetchDataException.h"
#include "networking/MissingValueError.h"
#include "networking/TextDecodingError.h"
#include "repository/LoginRepository.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace QTest {
// Lets QCOMPARE print an optional QString: it prints the contained text, or the word "nothing"
// when it is empty. QtTest frees the returned buffer after printing, which is why the empty case
// uses qstrdup and not a literal.
template <>
char *toString(const std::optional<QString> &value)
{
    return value ? QTest::toString(*value) : qstrdup("nothing");
}
// Prints std::string values in QCOMPARE failures by converting them to QString, so the bytes are
// read as UTF-8 text. Without this, comparisons of headers and methods would have no readable
// output.
template <>
char *toString(const std::string &value)
{
    return QTest::toString(QString::fromStdString(value));
}
} // namespace QTest

namespace {

// One repository operation, giving its answer's JSON.
using Operation = std::function<QCoro::Task<Json>(LoginRepository &)>;

// Turns a task for any typed answer into a task for its JSON, so rows with different answer types
// fit in one Operation column. The task is moved in because it is awaited exactly once.
template <typename Answer>
QCoro::Task<Json> asJson(QCoro::Task<Answer> task)
{
    const Answer answer = co_await std::move(task);
    co_return answer.toJson();
}

// Fills in only the user name and password. Every other field keeps its default, and the wire rows
// expect those fields to be written as null.
RequestUser signInRequest(const QString &name, const QString &password)
{
    RequestUser request;
    request.username = name;
    request.password = password;
    return request;
}

// The password that the sign-in rows send. The expected bodies spell it out literally, so changing
// it means changing those strings as well.
const QString kPassword = QStringLiteral("UlvoDemoPass2026");

std::string header(const RecordedRequest &request, const std::string &name)
{
    return request.header(name).value_or("<none>");
}

} // namespace

// Registers Operation with Qt's meta-type system. QTest::addColumn<Operation> and QFETCH need this
// to carry lambdas through data tables.
Q_DECLARE_METATYPE(Operation)

class LoginRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // A new fake server for every test, built in init and destroyed last in cleanup.
    std::unique_ptr<LocalBackend> m_backend;
    // The object under test. It is rebuilt per test and released before the server, so its
    // connections can close first.
    std::unique_ptr<LoginRepository> m_repository;
    // The credential half of the stores installed into LocalStorageService. The test keeps its own
    // shared handle to it.
    std::shared_ptr<MemoryCredentialStore> m_credentials;

    // The fake back end inside the running local server. The helpers read its users and recorded
    // requests.
    FakeBackend &backend() { return m_backend->backend(); }

    // The seeded user's record (a copy taken under the lock).
    FakeUser seededUser(const std::string &username)
    {
        // Holds the data mutex while scanning the users and returns the record by value. The
        // caller's copy therefore stays fixed after the lock is released, even if the server
        // changes the record later.
        std::lock_guard lock(backend().dataMutex());
        for (const auto &user : backend().users())
            if (user.username == username)
                return user;
        // qFatal aborts the whole run, so a missing seed user stops the test here instead of
        // falling off the end without a value.
        qFatal("no seeded user %s", username.c_str());
    }

    // Puts a seeded user's session into the store as a sign-in would.
    FakeUser useSession(const std::string &username)
    {
        // Stores the id as decimal text and the token with its "Bearer " prefix, which is the
        // layout that signInStoresSessionForTheNextRequest reads back after a real sign-in.
        // awaitTask waits for each write, so the next request sees them.
        const FakeUser user = seededUser(username);
        awaitTask(LocalStorageService::setUserId(QString::number(user.userId)));
        awaitTask(LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token)));
        return user;
    }

    // The one request that reached the path.
    RecordedRequest onlyRequestTo(const std::string &path)
    {
        // Only warns when the count is not one, then returns an empty RecordedRequest if nothing
        // arrived. The checks that follow still run, and they report which field differs.
        const auto requests = backend().requestsTo(path);
        if (requests.size() != 1)
            qWarning("%zu requests to %s", requests.size(), path.c_str());
        return requests.empty() ? RecordedRequest{} : requests.front();
    }

    // Runs a LocalStorageService getter and waits for its optional text. The getter must return a
    // task that can be awaited this way.
    template <typename Getter>
    static std::optional<QString> stored(Getter getter)
    {
        return awaitTask(getter());
    }

private slots:
    void init()
    {
        // init runs before each test function and before each data row. Fresh in-memory
        // preferences and credentials mean nothing one row stores can reach the next row.
        m_backend = std::make_unique<LocalBackend>();
        m_credentials = std::make_shared<MemoryCredentialStore>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), m_credentials);
        // The repository gets its own ApiBaseHelper. It is built after the stores are installed.
        m_repository = std::make_unique<LoginRepository>(std::make_unique<ApiBaseHelper>());
    }

    void cleanup()
    {
        // The repository goes first, so that the deferred-delete pass below can delete the objects
        // it scheduled.
        m_repository.reset();
        // Let the clients' managers go (they are deleted later), so that their
        // kept-alive connections close before the server stops and waits for them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only now is the server stopped. By this point the client connections have been given the
        // chance to close.
        m_backend.reset();
    }

    // The account requests: a POST of the request's JSON, exactly as toJson
    // writes it, without the token even when one is stored.
    void accountRequestsOnTheWire_data()
    {
        // code is the meta.code expected in the answer: 1 for accepted rows and 0 for the unknown
        // address.
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("code");

        // The body is compared as an exact string. It therefore pins both the key order that
        // toJson writes and the null written for each field the request left unset.
        QTest::newRow("sign-in by e-mail")
            << Operation([](LoginRepository &r) { return asJson(r.login(signInRequest("demo@ulvo.test", kPassword))); })
            << "/api/AdminProfile/verify"
            << R"({"username":"demo@ulvo.test","password":"UlvoDemoPass2026","email":null,"user_type_name":null,)"
               R"("mobileNo":null,"mobileCountryCode":null})"
            << 1;
        // A plain user name in place of an e-mail goes to the same route with the same body
        // layout.
        QTest::newRow("sign-in by user name")
            << Operation([](LoginRepository &r) { return asJson(r.login(signInRequest("twostep", kPassword))); })
            << "/api/AdminProfile/verify"
            << R"({"username":"twostep","password":"UlvoDemoPass2026","email":null,"user_type_name":null,)"
               R"("mobileNo":null,"mobileCountryCode":null})"
            << 1;
        // Sign-up fills every field, so no null appears in its body. It posts to a different route
        // than sign-in.
        QTest::newRow("sign-up") << Operation([](LoginRepository &r) {
            RequestUser request;
            request.username = "newbie";
            request.password = "NewPass2026";
            request.email = "newbie@ulvo.test";
            request.user_type_name = "General Wellness";
            request.mobileNo = "7400 123459";
            request.mobileCountryCode = "GB";
            return asJson(r.signup(request));
        }) << "/api/register/newuser"
                                 << R"({"username":"newbie","password":"NewPass2026","email":"newbie@ulvo.test",)"
                                    R"("user_type_name":"General Wellness","mobileNo":"7400 123459",)"
                                    R"("mobileCountryCode":"GB"})"
                                 << 1;
        // The path is the server's route spelled exactly as the repository sends it. It must not
        // be corrected, or the request would miss the route.
        QTest::newRow("password-reset mail")
            << Operation([](LoginRepository &r) {
                   return asJson(r.sendForgotpassword(RequestSendEmail("demo@ulvo.test", "2026-03-01T09:15:42.000Z")));
               })
            << "/api/ConfirmEmail/sendmemailgorgotpwd"
            << R"({"EmailID":"demo@ulvo.test","Created_DateTime":"2026-03-01T09:15:42.000Z"})" << 1;
        // A user name in the EmailID field is still accepted with code 1 for the resend route.
        QTest::newRow("confirmation mail again")
            << Operation([](LoginRepository &r) {
                   return asJson(r.reSend(RequestSendEmail("unverified", "2026-03-01T09:15:42.000Z")));
               })
            << "/api/ConfirmEmail/sendmemail"
            << R"({"EmailID":"unverified","Created_DateTime":"2026-03-01T09:15:42.000Z"})" << 1;
        // An address the server does not know still produces a well-formed request. Only the
        // answer's code turns to 0.
        QTest::newRow("mail for an unknown address")
            << Operation([](LoginRepository &r) {
                   return asJson(r.sendForgotpassword(RequestSendEmail("nobody@ulvo.test", "2026-03-01T09:15:42.000Z")));
               })
            << "/api/ConfirmEmail/sendmemailgorgotpwd"
            << R"({"EmailID":"nobody@ulvo.test","Created_DateTime":"2026-03-01T09:15:42.000Z"})" << 0;
    }

    void accountRequestsOnTheWire()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(int, code);

        // A session is stored first, so the absent Authorization header shows that these
        // operations leave the stored token off.
        useSession("demo");
        // awaitTask drives the operation's coroutine to its end and hands back the answer's JSON.
        const Json answer = awaitTask(operation(*m_repository));
        QCOMPARE(answer["meta"]["code"].get<int>(), code);

        const RecordedRequest request = onlyRequestTo(path.toStdString());
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(QString::fromStdString(request.body), body);
        QCOMPARE(header(request, "Accept"), std::string("application/json"));
        // rfind with a start of 0 is a prefix test, so a charset parameter after the media type
        // still passes.
        QVERIFY(header(request, "Content-Type").rfind("application/json", 0) == 0);
        // header() gives an empty optional when the request carried no such header at all.
        QVERIFY(!request.header("Authorization"));
    }

    // The mail answers carry the envelope of key set B.
    void mailAnswerIsKeySetB()
    {
        // RequestSendEmail::now stamps the current time. The server echoes the address back inside
        // the message text.
        const ResponseSendEmail answer =
            awaitTask(m_repository->reSend(RequestSendEmail::now("unverified@ulvo.test")));
        QCOMPARE(answer.meta->code, std::optional<qint64>(1));
        QVERIFY(answer.meta->message->contains("unverified@ulvo.test"));
        const Json meta = answer.toJson()["meta"];
        // The mail answer's meta carries searchby and filter alongside code and message. Checking
        // that toJson keeps them shows they were decoded, not dropped.
        QVERIFY(meta.contains("searchby") && meta.contains("filter"));
    }

    // Sign-in stores the session; the next request carries the new token.
    void signInStoresSessionForTheNextRequest()
    {
        // A stale token stored beforehand shows that sign-in overwrites the token rather than
        // keeping what is there.
        awaitTask(LocalStorageService::setToken("Bearer stale"));
        // "Demo" signs in as the seeded "demo", so the server matches user names without regard to
        // letter case.
        const ResponseLogin answer = awaitTask(m_repository->login(signInRequest("Demo", kPassword)));
        QCOMPARE(answer.meta->code, std::optional<qint64>(1));
        QVERIFY(answer.user.has_value());
        QCOMPARE(answer.user->emailVerification, std::optional<bool>(true));
        QCOMPARE(answer.user->towstepverification, std::optional<bool>(false));

        const FakeUser demo = seededUser("demo");
        QCOMPARE(stored(&LocalStorageService::getUserId), std::optional<QString>(QString::number(demo.userId)));
        // The user type is stored as decimal text. It is "1" for this account and "6" for the
        // doctor below.
        QCOMPARE(stored(&LocalStorageService::getUserTypeId), std::optional<QString>("1"));
        QCOMPARE(stored(&LocalStorageService::getToken),
                 std::optional<QString>("Bearer " + QString::fromStdString(demo.token)));
        // The refresh token is stored bare, without the "Bearer " prefix that the access token
        // gets.
        QCOMPARE(stored(&LocalStorageService::getRefToken),
                 std::optional<QString>(QString::fromStdString(demo.refreshToken)));
        // The expiry is stored exactly as the server sent it, with no reformatting.
        QCOMPARE(stored(&LocalStorageService::getExpireDate),
                 std::optional<QString>(QString::fromStdString(demo.refreshExpiry)));

        const ResponseGetUser profile =
            awaitTask(m_repository->getuser(awaitTask(LocalStorageService::getUserId())));
        QCOMPARE(profile.meta->code, std::optional<qint64>(1));
        QCOMPARE(profile.userprofile->name, std::optional<QString>("Alex Morgan"));
        const RecordedRequest request = onlyRequestTo("/api/UserProfile/getuserdetail_byuserid");
        QCOMPARE(header(request, "Authorization"), "Bearer " + demo.token);
    }

    // The type id read from the signed-in user record, 6 here, is what ends up in storage.
    void doctorSignInStoresType()
    {
        const ResponseLogin answer = awaitTask(m_repository->login(signInRequest("doctor@ulvo.test", kPassword)));
        QCOMPARE(answer.user->user_type_id, std::optional<qint64>(6));
        QCOMPARE(stored(&LocalStorageService::getUserTypeId), std::optional<QString>("6"));
    }

    // Sign-up answers with a session although the e-mail is not confirmed yet.
    void signUpStoresSession()
    {
        // No mobile fields are set here, so they go out as null. The server still accepts the
        // sign-up.
        RequestUser request;
        request.username = "fresh";
        request.password = "FreshPass2026";
        request.email = "fresh@ulvo.test";
        request.user_type_name = "Respiratory";
        const ResponseLogin answer = awaitTask(m_repository->signup(request));
        QCOMPARE(answer.meta->code, std::optional<qint64>(1));
        // The e-mail is not confirmed, yet the token and user id are stored just as a sign-in
        // would store them.
        QCOMPARE(answer.user->emailVerification, std::optional<bool>(false));
        QCOMPARE(stored(&LocalStorageService::getUserId),
                 std::optional<QString>(QString::number(*answer.user->user_id)));
        QCOMPARE(stored(&LocalStorageService::getToken), std::optional<QString>("Bearer " + *answer.user->token));

        // The new account signs in.
        const ResponseLogin again = awaitTask(m_repository->login(signInRequest("fresh@ulvo.test", "FreshPass2026")));
        QCOMPARE(again.meta->code, std::optional<qint64>(1));
    }

    // Renewal with the stored refresh token rotates the session.
    void renewalRotatesTheSession()
    {
        // The renewal sends the seeded user's own refresh token and expiry. It needs no stored
        // session.
        const FakeUser demo = seededUser("demo");
        const ResponseLogin answer = awaitTask(m_repository->regeneratetoken(RequestRefToken(
            demo.userId, QString::fromStdString(demo.refreshToken), QString::fromStdString(demo.refreshExpiry))));
        QCOMPARE(answer.meta->code, std::optional<qint64>(1));
        // The server issues a new token rather than repeating the seeded one.
        QVERIFY(answer.user->token != std::optional<QString>(QString::fromStdString(demo.token)));
        QCOMPARE(stored(&LocalStorageService::getToken), std::optional<QString>("Bearer " + *answer.user->token));
        QCOMPARE(stored(&LocalStorageService::getRefToken), answer.user->refereshtoken);
        // This comparison is textual. It orders ISO-8601 timestamps of the same layout by time, so
        // it checks that the new expiry lies after the current UTC time.
        QVERIFY(*stored(&LocalStorageService::getExpireDate) > QDateTime::currentDateTimeUtc().toString(Qt::ISODate));

        const RecordedRequest request = onlyRequestTo("/api/AdminProfile/regeneratetoken");
        // The request body carries user_id as a JSON number matching the seeded id.
        QCOMPARE(request.json()["user_id"].get<int>(), demo.userId);
    }

    // Refused account requests: a 401 (or a code 0) gives an answer that holds
    // only the envelope, and nothing is stored.
    void refusedAccountRequests_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("message");

        // message is the exact meta.message text expected in the refusal.
        QTest::newRow("wrong password")
            << Operation([](LoginRepository &r) { return asJson(r.login(signInRequest("demo", "wrong"))); })
            << "Invalid username or password";
        QTest::newRow("unknown user")
            << Operation([](LoginRepository &r) { return asJson(r.login(signInRequest("ghost", kPassword))); })
            << "Invalid username or password";
        QTest::newRow("renewal with a wrong refresh token") << Operation([](LoginRepository &r) {
            return asJson(r.regeneratetoken(RequestRefToken(101, "not-the-token", "2030-01-01T00:00:00")));
        }) << "Invalid refresh token";
        QTest::newRow("renewal of an unknown user") << Operation([](LoginRepository &r) {
            return asJson(r.regeneratetoken(RequestRefToken(99999, "x", "2030-01-01T00:00:00")));
        }) << "Invalid refresh token";
        QTest::newRow("sign-up with a taken user name") << Operation([](LoginRepository &r) {
            RequestUser request;
            request.username = "DEMO";
            request.password = "x";
            request.email = "other@ulvo.test";
            return asJson(r.signup(request));
        }) << "Username already exists";
        QTest::newRow("sign-up with a taken e-mail") << Operation([](LoginRepository &r) {
            RequestUser request;
            request.username = "other";
            request.password = "x";
            request.email = "Demo@Ulvo.test";
            return asJson(r.signup(request));
        }) << "Email already exists";
    }

    void refusedAccountRequests()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, message);

        // A token stored beforehand must survive the refusal. No user id is stored, because init
        // installed empty stores.
        awaitTask(LocalStorageService::setToken("Bearer previous"));
        const Json answer = awaitTask(operation(*m_repository));
        // A refused answer's JSON has no user key at all, so toJson leaves absent fields out
        // rather than writing null.
        QVERIFY(!answer.contains("user"));
        QCOMPARE(answer["meta"]["code"].get<int>(), 0);
        QCOMPARE(QString::fromStdString(answer["meta"]["message"].get<std::string>()), message);
        QCOMPARE(stored(&LocalStorageService::getToken), std::optional<QString>("Bearer previous"));
        QCOMPARE(stored(&LocalStorageService::getUserId), std::nullopt);
    }

    void renewalAfterExpiryIsRefused()
    {
        // The expiry is changed on the server's own record, under its lock, so the server itself
        // finds the refresh token out of date. The request's expiry field is set to the same past
        // time.
        FakeUser demo = seededUser("demo");
        {
            std::lock_guard lock(backend().dataMutex());
            // findUserById returns a pointer into the server's data. The seeded id is known to
            // exist, so it is not checked for null.
            backend().findUserById(demo.userId)->refreshExpiry = "2020-01-01T00:00:00";
        }
        const ResponseLogin answer = awaitTask(m_repository->regeneratetoken(
            RequestRefToken(demo.userId, QString::fromStdString(demo.refreshToken), "2020-01-01T00:00:00")));
        // The refusal shows up in the typed answer as no user and a meta with code 0.
        QVERIFY(!answer.user);
        QCOMPARE(answer.meta->code, std::optional<qint64>(0));
        QCOMPARE(answer.meta->message, std::optional<QString>("Refresh token has expired"));
    }

    // The profile-area requests: method, address, token and body on the wire.
    void profileRequestsOnTheWire_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target"); // "%1" stands for the demo user's id
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QString>("body");

        // The data rows are built before any session exists, so this operation reads the stored id
        // only when it runs inside the test.
        QTest::newRow("profile") << Operation([](LoginRepository &r) -> QCoro::Task<Json> {
            const auto id = co_await LocalStorageService::getUserId();
            co_return (co_await r.getuser(id)).toJson();
        }) << "GET" << "/api/UserProfile/getuserdetail_byuserid?user_id=%1" << true << "";
        // The feature block is the one row here that sends neither a user id nor a token.
        QTest::newRow("feature block")
            << Operation([](LoginRepository &r) { return asJson(r.getbloc()); }) << "GET"
            << "/api/BlockUnblock/blockunblocklist" << false << "";
        QTest::newRow("saved list") << Operation([](LoginRepository &r) -> QCoro::Task<Json> {
            const auto id = co_await LocalStorageService::getUserId();
            // An empty search is still sent, as a Search parameter with an empty value.
            co_return (co_await r.saveProfileList(id, "")).toJson();
        }) << "GET" << "/api/commonissues/usermasterSave_List?user_id=%1&Search=" << true << "";
        // This call takes no id argument. It reads the stored id itself, yet the target must still
        // hold it.
        QTest::newRow("activity by you")
            << Operation([](LoginRepository &r) { return asJson(r.getFromYouActivity("You", "")); }) << "GET"
            << "/api/ExploreCommunity/ProfileActivictyByYouwithgif?user_id=%1&Search=" << true << "";
        // The constructor takes its arguments in a different order than the body lists them. The
        // expected body shows where each one lands, and updated_date is null when the last
        // argument is left out.
        QTest::newRow("profile save") << Operation([](LoginRepository &r) -> QCoro::Task<Json> {
            const qint64 id = (co_await LocalStorageService::getUserId())->toLongLong();
            co_return (co_await r.WithoutImageEditProfile(RequestWithoutImage(
                           "GB", "7400 123450", "Alex M", "demo_profile.png", "Grade III", "Story", "Summary",
                           "Dry cough|:Other|:(night sweats)", "Oxygen therapy", id, 0)))
                .toJson();
        }) << "POST" << "/api/UserProfile/editUserProfile" << true
                                      << R"({"user_id":%1,"name":"Alex M","photo_url":"demo_profile.png",)"
                                         R"("stage_name":"Grade III","summary":"Summary",)"
                                         R"~("types_of_symptoms":"Dry cough|:Other|:(night sweats)",)~"
                                         R"("types_of_treatments":"Oxygen therapy","story":"Story",)"
                                         R"("mobileNo":"7400 123450","mobileCountryCode":"GB","stage_id":0,)"
                                         R"("updated_date":null})";
        // Removing an id that no saved item has still makes a well-formed request. Only the wire
        // is checked here.
        QTest::newRow("saved removal") << Operation([](LoginRepository &r) -> QCoro::Task<Json> {
            const qint64 id = (co_await LocalStorageService::getUserId())->toLongLong();
            co_return (co_await r.saveDelete(RequestSaveDelete(99999, id))).toJson();
        }) << "POST" << "/api/commonissues/usermasterSave_delete" << true
                                       << R"({"commonissuesSaveId":99999,"user_id":%1})";
        QTest::newRow("common issue unsave") << Operation([](LoginRepository &r) -> QCoro::Task<Json> {
            const qint64 id = (co_await LocalStorageService::getUserId())->toLongLong();
            co_return (co_await r.saveDeleteCommonIssue(RequestSaveDelete(3, id))).toJson();
        }) << "POST" << "/api/commonissues/usermasterSave_deleteFromCommonissue" << true
                                             << R"({"commonissuesSaveId":3,"user_id":%1})";
    }

    void profileRequestsOnTheWire()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(bool, withToken);
        QFETCH(QString, body);

        // The user's id and token are taken from the same record that useSession stored.
        const FakeUser demo = useSession("demo");
        const QString id = QString::number(demo.userId);
        const Json answer = awaitTask(operation(*m_repository));
        QVERIFY(answer.contains("meta"));

        // Exactly one recorded request in total shows that the operation made no other call
        // besides the one being checked.
        const auto requests = backend().requests();
        QCOMPARE(requests.size(), size_t(1));
        const RecordedRequest &request = requests.front();
        QCOMPARE(QString::fromStdString(request.method), method);
        // The copy is needed because QString::replace changes its string in place. Every "%1"
        // becomes the decimal user id.
        QCOMPARE(QString::fromStdString(request.target), QString(target).replace("%1", id));
        QCOMPARE(header(request, "Accept"), std::string("application/json"));
        if (withToken)
            QCOMPARE(header(request, "Authorization"), "Bearer " + demo.token);
        else
            QVERIFY(!request.header("Authorization"));
        // An empty body column marks a GET, so neither the body nor its content type is checked
        // for those rows.
        if (!body.isEmpty()) {
            QCOMPARE(QString::fromStdString(request.body), QString(body).replace("%1", id));
            QVERIFY(header(request, "Content-Type").rfind("application/json", 0) == 0);
        }
    }

    void featureBlockDecodes()
    {
        // No session is stored: the feature block needs neither an id nor a token.
        const ResponseBloc block = awaitTask(m_repository->getbloc());
        QCOMPARE(block.meta->code, std::optional<qint64>(1));
        const response_bloc::Data &flags = *block.data;
        // Each flag in the list must be decoded as true from the seeded answer. A field the
        // decoder left unread would show up as an empty optional.
        for (const auto &flag : {flags.battery, flags.reading, flags.live, flags.heartRate, flags.spo2, flags.report,
                                 flags.readingSetting, flags.expert, flags.chat, flags.notes, flags.expertSetting,
                                 flags.community, flags.main, flags.communIssues, flags.exploreCommunity, flags.profile,
                                 flags.communitySetting, flags.deviceFilterType, flags.gettingStarted})
            QCOMPARE(flag, std::optional<bool>(true));
        QCOMPARE(flags.towstepverification, std::optional<bool>(false));
        QCOMPARE(flags.vendorString, std::optional<QString>("1155,22336"));
        QCOMPARE(flags.portString, std::optional<QString>("ttyACM0"));
    }

    // Saving the profile and removing saved items change what later reads give.
    void profileEditsAreKept()
    {
        // This uses the form with an explicit updated_date. The empty photo and treatments fields
        // are sent as empty strings.
        const FakeUser demo = useSession("demo");
        const QString id = QString::number(demo.userId);
        const ResponseGetUser saved = awaitTask(m_repository->WithoutImageEditProfile(
            RequestWithoutImage("GB", "7400 123450", "Alex M", "", "Grade III", "New story", "New summary",
                                "Wheezing", "", demo.userId, 0, "2026-03-01T09:15:42.000Z")));
        QCOMPARE(saved.meta->code, std::optional<qint64>(1));
        const ResponseGetUser read = awaitTask(m_repository->getuser(id));
        QCOMPARE(read.userprofile->name, std::optional<QString>("Alex M"));
        QCOMPARE(read.userprofile->stage_name, std::optional<QString>("Grade III"));
        QCOMPARE(read.userprofile->types_of_symptoms, std::optional<QString>("Wheezing"));

        const ResponseProfileSaveList before = awaitTask(m_repository->saveProfileList(id, ""));
        // The server's list starts with as many entries as the seeded user's saved items.
        QCOMPARE(before.data->size(), demo.savedItems.size());
        // The seed must hold at least one saved item, because front() on an empty list would be
        // undefined.
        const qint64 firstId = *before.data->front().commonissuesSaveId;
        const ResponseSaveDelete removed =
            awaitTask(m_repository->saveDelete(RequestSaveDelete(firstId, demo.userId)));
        QCOMPARE(removed.meta->code, std::optional<qint64>(1));
        QCOMPARE(removed.commonissuesSave->commonissuesSaveId, std::optional<qint64>(firstId));
        // A second removal of the same id is refused with code 0 and no record, so removal
        // succeeds only once.
        const ResponseSaveDelete again = awaitTask(m_repository->saveDelete(RequestSaveDelete(firstId, demo.userId)));
        QCOMPARE(again.meta->code, std::optional<qint64>(0));
        QVERIFY(!again.commonissuesSave);
        const ResponseProfileSaveList after = awaitTask(m_repository->saveProfileList(id, ""));
        QCOMPARE(after.data->size(), before.data->size() - 1);
    }

    // The activity path depends on the kind: exactly "From community" lists the
    // activity in the user's conversations, everything else the user's own.
    void activityPathByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");

        // The two routes that getFromYouActivity chooses between.
        const QString conversations = "/api/ExploreCommunity/ProfileActivictyInYourConversationwithgif";
        const QString byYou = "/api/ExploreCommunity/ProfileActivictyByYouwithgif";
        QTest::newRow("From community") << "From community" << conversations;
        QTest::newRow("You") << "You" << byYou;
        QTest::newRow("empty") << "" << byYou;
        // Neither a different letter case nor a trailing blank counts as a match. Both fall back
        // to the user's own activity.
        QTest::newRow("other letter case") << "from community" << byYou;
        QTest::newRow("trailing blank") << "From community " << byYou;
    }

    void activityPathByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);

        const FakeUser demo = useSession("demo");
        // The kind alone picks the route, and the search text is left empty.
        const ResponseFromActivity answer = awaitTask(m_repository->getFromYouActivity(kind, ""));
        const RecordedRequest request = onlyRequestTo(path.toStdString());
        QCOMPARE(request.method, std::string("GET"));
        // params maps the query parameters. find assumes user_id is present, which the request
        // must guarantee.
        QCOMPARE(request.params.find("user_id")->second, std::to_string(demo.userId));
        // The expected list is the seeded one that belongs to whichever route the row names.
        const FakeJson &expected =
            path.contains("InYourConversation") ? demo.activityInConversations : demo.activityByYou;
        QCOMPARE(answer.msglst->size(), expected.size());
        // The seeded list must be non-empty, because only its first message is compared.
        QCOMPARE(answer.msglst->front().msgString,
                 std::optional<QString>(QString::fromStdString(expected[0]["msgString"].get<std::string>())));
    }

    // A search text reaches the server whole, as the one Search value, however
    // many reserved characters it holds.
    void searchTextArrivesWhole_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("activity");

        // Each search text is tried against both the saved list and the activity route.
        for (const bool activity : {false, true}) {
            const char *where = activity ? "activity" : "saved";
            // The text holds &, =, space, #, ?, / and + as well as a literal %20. The server must
            // decode each one back to itself, so the percent sign itself has to be encoded and not
            // passed through as an escape.
            QTest::addRow("%s: reserved characters", where) << "a&b=c d#e?f/g+h%20" << activity;
            QTest::addRow("%s: letters outside ASCII", where) << "Atemnot über Nacht" << activity;
            QTest::addRow("%s: only an ampersand", where) << "&" << activity;
        }
    }

    void searchTextArrivesWhole()
    {
        QFETCH(QString, search);
        QFETCH(bool, activity);

        const FakeUser demo = useSession("demo");
        if (activity)
            awaitTask(m_repository->getFromYouActivity("You", search));
        else
            awaitTask(m_repository->saveProfileList(QString::number(demo.userId), search));
        const auto requests = backend().requests();
        QCOMPARE(requests.size(), size_t(1));
        const RecordedRequest &request = requests.front();
        // One Search, one user_id and no other parameter: no part of the text may leak out as an
        // extra parameter.
        QCOMPARE(request.params.count("Search"), size_t(1));
        QCOMPARE(QString::fromStdString(request.params.find("Search")->second), search);
        QCOMPARE(request.params.count("user_id"), size_t(1));
        QCOMPARE(request.params.size(), size_t(2));
    }

    void searchFiltersTheList()
    {
        const FakeUser demo = useSession("demo");
        const ResponseProfileSaveList saved =
            awaitTask(m_repository->saveProfileList(QString::number(demo.userId), "INHALER"));
        QCOMPARE(saved.data->size(), size_t(1));
        QCOMPARE(saved.data->front().title, std::optional<QString>("When to use your rescue inhaler"));
        // The meta of the saved list echoes back the search text it was given.
        QCOMPARE(saved.meta->searchText(), std::optional<QString>("INHALER"));

        // When nothing matches, the answer holds an empty list rather than no list.
        const ResponseFromActivity none = awaitTask(m_repository->getFromYouActivity("You", "no such line"));
        QVERIFY(none.msglst.has_value());
        QVERIFY(none.msglst->empty());
    }

    // Requests that need a user id fail before anything is sent without one.
    void missingUserIdFailsBeforeSending_data()
    {
        QTest::addColumn<Operation>("operation");
        // getuser and saveProfileList receive an explicit empty id. The other two rows read the id
        // from storage, which init left empty.
        QTest::newRow("profile") << Operation([](LoginRepository &r) { return asJson(r.getuser(std::nullopt)); });
        QTest::newRow("saved list")
            << Operation([](LoginRepository &r) { return asJson(r.saveProfileList(std::nullopt, "")); });
        QTest::newRow("activity, nothing stored")
            << Operation([](LoginRepository &r) { return asJson(r.getFromYouActivity("You", "")); });
        // The path names no real file, yet the expected failure is the missing id, not anything
        // about the file.
        QTest::newRow("picture upload, nothing stored")
            << Operation([](LoginRepository &r) { return asJson(r.EditProfile("/nonexistent/avatar.png")); });
    }

    void missingUserIdFailsBeforeSending()
    {
        QFETCH(Operation, operation);
        // A token is stored so that only the user id is missing.
        awaitTask(LocalStorageService::setToken("Bearer something"));
        QVERIFY_THROWS_EXCEPTION(MissingValueError, awaitTask(operation(*m_repository)));
        // The server recorded nothing, so each failure came before any request was sent.
        QVERIFY(backend().requests().empty());
    }

    // Token-bearing requests that the server refuses give the envelope alone.
    void refusedProfileRequests_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("no valid token") << "Bearer not-a-token";
        // "tok" is a marker that the test turns into the seeded token without its "Bearer "
        // prefix.
        QTest::newRow("token without its prefix") << "tok";
    }

    void refusedProfileRequests()
    {
        QFETCH(QString, token);
        const FakeUser demo = seededUser("demo");
        awaitTask(LocalStorageService::setUserId(QString::number(demo.userId)));
        // The real user id is stored, so only the token's form decides whether the request is
        // refused.
        awaitTask(
            LocalStorageService::setToken(token == "tok" ? QString::fromStdString(demo.token) : token));
        const ResponseGetUser profile = awaitTask(m_repository->getuser(QString::number(demo.userId)));
        QVERIFY(!profile.userprofile);
        QCOMPARE(profile.meta->code, std::optional<qint64>(0));
        // Only the start of the message is fixed.
        QVERIFY(profile.meta->message->startsWith("Unauthorized"));
        // The activity route is refused the same way: no list, and a meta with code 0.
        const ResponseFromActivity activity = awaitTask(m_repository->getFromYouActivity("You", ""));
        QVERIFY(!activity.msglst);
        QCOMPARE(activity.meta->code, std::optional<qint64>(0));
    }

    // Failures of the exchange reach the caller unchanged.
    void failedAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("failure");

        // failure names the expected outcome: "fetch" means a FetchDataException that quotes the
        // status, "type" a JsonTypeError, and "json" a parse error.
        QTest::newRow("server error") << 500 << "oops" << "fetch";
        // A 404 with a valid JSON body still fails as a fetch, so any status other than 200 or 401
        // is raised before the body is looked at.
        QTest::newRow("not found") << 404 << "{}" << "fetch";
        QTest::newRow("answer is a list") << 200 << "[]" << "type";
        // user_id is sent as text where the decoder expects a number.
        QTest::newRow("record of the wrong kind") << 200 << R"({"userprofile":{"user_id":"101"}})" << "type";
        // A 401 body is parsed as JSON to read its envelope, so a plain-text 401 fails in parsing
        // rather than as a fetch.
        QTest::newRow("401 without JSON") << 401 << "denied" << "json";
    }

    void failedAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, failure);

        const FakeUser demo = useSession("demo");
        // The override replaces the server's answer for this one method and path only.
        backend().setOverride("GET", "/api/UserProfile/getuserdetail_byuserid",
                              FakeOverride{status, body.toStdString()});
        // The lambda captures by reference, so each branch below starts the same request afresh.
        auto run = [&] { return awaitTask(m_repository->getuser(QString::number(demo.userId))); };
        if (failure == "fetch") {
            try {
                run();
                QFAIL("no failure");
            } catch (const FetchDataException &error) {
                // The message text, spelling included, is compared exactly as the exception builds
                // it.
                QCOMPARE(error.toString(), "Error During Communication: "
                                           "Error occured while Communication with Server with StatusCode : "
                                               + QString::number(status));
            }
        } else if (failure == "type") {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, run());
        } else {
            QVERIFY_THROWS_EXCEPTION(Json::parse_error, run());
        }
    }

    void serverDownIsNoInternet()
    {
        const FakeUser demo = useSession("demo");
        // The server is destroyed before the request, so the connection fails and the error
        // carries the no-connection message.
        m_backend.reset();
        try {
            awaitTask(m_repository->getbloc());
            QFAIL("no failure");
        } catch (const FetchDataException &error) {
            QCOMPARE(error.message(), std::optional<QString>("No Internet connection"));
        }
    }

    // The picture upload: multipart with the stored user id and the file; the
    // answer, which arrives in several pieces, is read to its end and decoded.
    void pictureUpload()
    {
        const FakeUser demo = useSession("demo");
        // The temporary folder and the file in it are removed when this scope ends. The space in
        // the file name checks that the name reaches the server intact.
        QTemporaryDir folder;
        const QString path = folder.filePath("my avatar.png");
        // 70000 bytes filled with i*7, truncated to char, so neighbouring bytes differ. The size
        // check below then shows the whole file was sent.
        QByteArray picture(70000, '\0');
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7);
        {
            // The inner scope closes the file, so its bytes are written out before the upload
            // reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(picture);
        }

        const ResponseGetUser answer = awaitTask(m_repository->EditProfile(path));
        QCOMPARE(answer.meta->code, std::optional<qint64>(1));
        const QString photo = answer.userprofile->photo_url.value_or("");
        // The server names the photo from the user's id and keeps the .png ending. QVERIFY2 prints
        // the actual name if the check fails.
        QVERIFY2(photo.startsWith(QStringLiteral("user_%1_").arg(demo.userId)) && photo.endsWith(".png"),
                 qPrintable(photo));
        // The whole record came through, not just a first piece.
        QCOMPARE(answer.userprofile->mobileCountryCode, std::optional<QString>("GB"));

        // The upload carries the token, unlike the account requests.
        const RecordedRequest request = onlyRequestTo("/api/UserProfile/uploadimage");
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(header(request, "Authorization"), "Bearer " + demo.token);
        QCOMPARE(header(request, "Accept"), std::string("application/json"));
        QVERIFY(header(request, "Content-Type").rfind("multipart/form-data", 0) == 0);
        // The fake server records a multipart body as JSON keyed by part name, with each part's
        // content, file name, content type and size.
        const FakeJson parts = request.json();
        QCOMPARE(parts["UserID"]["content"].get<std::string>(), std::to_string(demo.userId));
        QCOMPARE(parts["file"]["filename"].get<std::string>(), std::string("my avatar.png"));
        QCOMPARE(parts["file"]["content_type"].get<std::string>(), std::string("application/octet-stream"));
        QCOMPARE(parts["file"]["size"].get<qsizetype>(), picture.size());

        // The same route stores a post's picture: the upload alone leaves the
        // user's photo as it was; a profile edit that sends the name makes it
        // the photo.
        const QString id = QString::number(demo.userId);
        // The seeded profile may have no photo_url, in which case the expected photo is an empty
        // optional.
        const std::optional<QString> before = demo.profile.contains("photo_url")
            ? std::optional<QString>(QString::fromStdString(demo.profile["photo_url"].get<std::string>()))
            : std::nullopt;
        QCOMPARE(awaitTask(m_repository->getuser(id)).userprofile->photo_url, before);
        // Sending the uploaded name in a profile edit is what makes it the user's photo.
        awaitTask(m_repository->WithoutImageEditProfile(RequestWithoutImage(
            "GB", "7400 123456", "Demo", photo, "Grade II", "", "", "", "", demo.userId)));
        QCOMPARE(awaitTask(m_repository->getuser(id)).userprofile->photo_url, std::optional<QString>(photo));
    }

    // The upload's status is not examined: the body is decoded whatever it is,
    // strictly as UTF-8 JSON.
    void pictureUploadAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");

        // outcome is the expected result of decoding: "no profile" or "code 0" for an answer that
        // decodes, "text", "json" or "type" for the error thrown.
        QTest::newRow("401 envelope, not wrapped") << 401 << QByteArray(R"({"message":"Unauthorized","code":0})")
                                                   << "no profile";
        // A 500 status still has its body decoded, and its meta message comes through.
        QTest::newRow("500 with a record") << 500 << QByteArray(R"({"meta":{"code":0,"message":"disk full"}})")
                                           << "code 0";
        // Bytes that are not valid UTF-8 make decoding fail with TextDecodingError rather than
        // being replaced.
        QTest::newRow("invalid UTF-8") << 200 << QByteArray("{\"meta\":{\"message\":\"\xff\xfe\"}}") << "text";
        QTest::newRow("Latin-1 text") << 200 << QByteArray("{\"meta\":{\"message\":\"caf\xe9\"}}") << "text";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>") << "json";
        QTest::newRow("record of the wrong kind") << 200 << QByteArray(R"({"userprofile":[]})") << "type";
    }

    void pictureUploadAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);

        useSession("demo");
        QTemporaryDir folder;
        const QString path = folder.filePath("a.png");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file's content does not matter, because the override fixes the answer.
            file.write("png");
        }
        backend().setOverride("POST", "/api/UserProfile/uploadimage",
                              FakeOverride{status, body.toStdString(), "application/json"});
        // Each branch starts a fresh upload through this lambda.
        auto run = [&] { return awaitTask(m_repository->EditProfile(path)); };
        if (outcome == "no profile") {
            const ResponseGetUser answer = run();
            QVERIFY(!answer.userprofile);
            QVERIFY(!answer.meta);
        } else if (outcome == "code 0") {
            QCOMPARE(run().meta->message, std::optional<QString>("disk full"));
        } else if (outcome == "text") {
            QVERIFY_THROWS_EXCEPTION(TextDecodingError, run());
        } else if (outcome == "json") {
            QVERIFY_THROWS_EXCEPTION(Json::parse_error, run());
        } else {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, run());
        }
    }
};

// Builds a main that runs the test class under a QCoreApplication. That gives the networking and
// the deferred deletes an event loop without any GUI.
QTEST_GUILESS_MAIN(LoginRepositoryTest)
#include "tst_loginrepository.moc"
