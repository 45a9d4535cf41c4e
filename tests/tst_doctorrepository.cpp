// DoctorRepository over real HTTP against the local fake back end: the paths
// and bodies it puts on the wire, how its answers decode (absent versus empty
// lists, envelope-only answers, echoed search texts, wrong kinds), and the
// fake back end's rules for the bearer token (a patient reads only their own
// conversation, the doctor any).

#include "AwaitTask.h"
#include "BackendFixture.h"
#include "RecordChecks.h"
#include "SeededSession.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "networking/FetchDataException.h"
#include "networking/RefusedAnswer.h"
#include "repository/ChatRepository.h"
#include "repository/DoctorRepository.h"

#include <QCoreApplication>
#include <QtTest>

#include <functional>

// Registers Decoder with Qt's meta-type system so that QTest::addColumn<Decoder> and QFETCH can
// carry it through the rows of answers_data.
Q_DECLARE_METATYPE(Decoder)

class DoctorRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and dropped in cleanup, so each test function, and each data row, starts
    // against a fresh fake back end with its seeded users and no overrides left from earlier
    // cases.
    std::unique_ptr<BackendFixture> m_fixture;

    // Only valid between init and cleanup, while m_fixture holds a fixture.
    FakeBackend &backend() { return m_fixture->backend(); }

private slots:
    void init()
    {
        m_fixture = std::make_unique<BackendFixture>();
    }

    void cleanup()
    {
        m_fixture.reset();
    }

    // The doctor's list: the seeded patients with a conversation, latest
    // first, each with the conversation the doctor answers into.
    void listAndConversationsAsTheDoctor()
    {
        // The doctor's session must be stored before the repository sends anything, because the
        // fake back end refuses the user list to a patient's token (see tokenRules).
        const FakeUser doctor = seededUser(backend(), "doctor");
        const FakeUser demo = seededUser(backend(), "demo");
        storeSession(doctor);
        DoctorRepository repository;

        const ResponseDoctorChat list = awaitTask(repository.getDoctorList());
        QVERIFY(isAnswered(list));
        // The loop checks every entry has all three fields and that the signed-in doctor never
        // appears among the patients listed.
        QVERIFY(list.data && list.data->size() >= 4);
        QSet<qint64> ids;
        for (const doctor_chat::Data &user : *list.data) {
            QVERIFY(user.user_id && user.chat_room_id && user.name);
            QVERIFY(user.user_id != doctor.userId);
            ids.insert(*user.user_id);
        }
        QVERIFY(ids.contains(demo.userId));
        // Comparing the recorded target with the bare path shows the list request carries no query
        // string.
        const auto sent = backend().requestsTo("/api/doctorChat/getalluserlistforchat");
        QCOMPARE(QString::fromStdString(sent.front().target), QStringLiteral("/api/doctorChat/getalluserlistforchat"));

        // Any patient's conversation, by the same path as the patient's own.
        const ResponseDoctorChatHistory chat = awaitTask(repository.getChatList(QString::number(demo.userId)));
        // This call goes through as the doctor even though demo's id is asked for: the doctor may
        // read any conversation, while a patient asking for another's gets 403.
        QVERIFY(isAnswered(chat));
        QVERIFY(chat.chatHistoryList && !chat.chatHistoryList->empty());
        QCOMPARE(QString::fromStdString(backend().requestsTo("/api/Chat/getChatHistoryFromUserID").front().target),
                 "/api/Chat/getChatHistoryFromUserID?user_id=" + QString::number(demo.userId));
    }

    void historyPathIsTheSameForPatientAndDoctor()
    {
        storeSession(seededUser(backend(), "doctor"));
        // ChatRepository::getchathistory takes no id, so the stored user id is what must make its
        // target match the doctor's call with "57".
        awaitTask(LocalStorageService::setUserId(QStringLiteral("57")));
        // A meta-only answer lets both calls decode without the fake having a conversation for
        // user 57; the one override serves both requests.
        const char *metaOnly = R"({"meta":{"code":1}})";
        backend().setOverride("GET", "/api/Chat/getChatHistoryFromUserID", {200, metaOnly});
        DoctorRepository doctor;
        ChatRepository patient;
        awaitTask(doctor.getChatList(QStringLiteral("57")));
        awaitTask(patient.getchathistory());
        const auto sent = backend().requestsTo("/api/Chat/getChatHistoryFromUserID");
        // requestsTo returns a standard container, so the count is compared as size_t.
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[0].target, sent[1].target);
        QCOMPARE(sent[0].target, std::string("/api/Chat/getChatHistoryFromUserID?user_id=57"));
    }

    // The doctor's message: keys in order, "chat_id" 0 last; the message goes
    // into the patient's conversation.
    void sendIntoAPatientsConversation()
    {
        const FakeUser doctor = seededUser(backend(), "doctor");
        const FakeUser demo = seededUser(backend(), "demo");
        storeSession(doctor);
        DoctorRepository repository;
        RequestDoctorChat request;
        request.user_id = doctor.userId;
        // The room comes from demo's profile, not the doctor's, so the message lands in the
        // patient's conversation while user_id and created_by name the doctor.
        request.chat_room_id = demo.profile["chat_room_id"].get<qint64>();
        request.message_details = QStringLiteral("Please send me tomorrow's readings.");
        request.message_date = QStringLiteral("2026-03-05T09:41:07.000Z");
        request.created_date = request.message_date;
        request.created_by = doctor.userId;

        const ResponseDoctorNewChat answer = awaitTask(repository.addchat(request));
        QVERIFY(isAnswered(answer));
        QVERIFY(answer.chat && answer.chat->chat_id);
        QCOMPARE(answer.chat->user_id, std::optional<qint64>(doctor.userId));
        QCOMPARE(answer.chat->chat_room_id, request.chat_room_id);

        // Checks the wire order of the keys, not just their presence, with chat_id last.
        const FakeJson body = backend().requestsTo("/api/Chat/addChatByAdmin").front().json();
        QCOMPARE(keysOf(body), (QStringList{"user_id", "chat_room_id", "message_details", "message_date",
                                            "created_date", "created_by", "chat_id"}));
        // chat_id must be sent as the integer 0, not null or text.
        QVERIFY(body["chat_id"].is_number_integer() && body["chat_id"].get<int>() == 0);

        // The patient sees it at the top of their history.
        storeSession(demo);
        const ResponseChat history = awaitTask(ChatRepository().getchathistory());
        QCOMPARE(history.chatHistoryList->front().chat_id, answer.chat->chat_id);
    }

    void requestDoctorChatAlwaysEndsWithChatIdZero()
    {
        // Even a default-constructed request writes every key, absent values as null, and still
        // ends with "chat_id":0.
        const Json empty = RequestDoctorChat().toJson();
        QCOMPARE(QString::fromStdString(empty.dump()),
                 QStringLiteral(R"({"user_id":null,"chat_room_id":null,"message_details":null,"message_date":null,)"
                                R"("created_date":null,"created_by":null,"chat_id":0})"));
    }

    // The bearer token decides what may be read and written.
    void tokenRules_data()
    {
        // who names a seeded user, empty meaning no valid token; request is a label that send maps
        // to one call; status is the expected HTTP status.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("status");

        QTest::newRow("patient reads own chat") << "demo" << "own history" << 200;
        QTest::newRow("patient reads another's chat") << "demo" << "other history" << 403;
        QTest::newRow("doctor reads any chat") << "doctor" << "other history" << 200;
        QTest::newRow("patient lists users") << "demo" << "user list" << 403;
        QTest::newRow("patient answers as the doctor") << "demo" << "add by admin" << 403;
        QTest::newRow("patient searches another's chat") << "demo" << "other search" << 403;
        QTest::newRow("patient asks another's auto reply") << "demo" << "other auto reply" << 403;
        QTest::newRow("no token") << "" << "own history" << 401;
    }

    void tokenRules()
    {
        QFETCH(QString, who);
        QFETCH(QString, request);
        QFETCH(int, status);
        const FakeUser demo = seededUser(backend(), "demo");
        const FakeUser other = seededUser(backend(), "maria");
        // With no user, the made-up token "nobody" is sent, which the fake answers with 401.
        const std::string token = who.isEmpty() ? std::string("nobody") : seededUser(backend(), who.toStdString()).token;
        // A raw httplib client bypasses the repositories so the fake's status code is seen
        // directly, not a decoded answer or exception.
        httplib::Client client("127.0.0.1", m_fixture->port());
        const httplib::Headers headers{{"Authorization", "Bearer " + token}};
        const std::string own = std::to_string(demo.userId);
        const std::string theirs = std::to_string(other.userId);
        // Any label not tested below, here "add by admin", falls through to the POST that answers
        // into maria's room as if from the admin side.
        const auto send = [&]() -> httplib::Result {
            if (request == "own history")
                return client.Get("/api/Chat/getChatHistoryFromUserID?user_id=" + own, headers);
            if (request == "other history")
                return client.Get("/api/Chat/getChatHistoryFromUserID?user_id=" + theirs, headers);
            if (request == "other search")
                return client.Get("/api/Chat/AddChatInList?user_id=" + theirs + "&LastLoadedChatId=0&Search=peak",
                                  headers);
            if (request == "other auto reply")
                return client.Get("/api/Chat/getChatAutoReply?strForSearch=oxygen&user_id=" + theirs, headers);
            if (request == "user list")
                return client.Get("/api/doctorChat/getalluserlistforchat", headers);
            return client.Post("/api/Chat/addChatByAdmin", headers,
                               FakeJson{{"user_id", demo.userId}, {"chat_room_id", other.profile["chat_room_id"]},
                                        {"message_details", "x"}, {"message_date", "2026-01-01T00:00:00.000Z"}}
                                   .dump(),
                               "application/json");
        };
        const httplib::Result result = send();
        // A false Result means the request never got an answer, so the status check would be
        // meaningless.
        QVERIFY(result);
        QCOMPARE(result->status, status);
    }

    // How the doctor's answers decode: the answer written back as JSON, or
    // the failure.
    void answers_data()
    {
        QTest::addColumn<Decoder>("decode");
        QTest::addColumn<QString>("body");
        // result holds the decoded answer written back as JSON, or "error" when decoding fails.
        QTest::addColumn<QString>("result");

        const Decoder list = decoder<ResponseDoctorChat>();
        const Decoder history = decoder<ResponseDoctorChatHistory>();
        const Decoder sent = decoder<ResponseDoctorNewChat>();
        // Once meta is present, every meta field is written back, absent ones as null, in one
        // fixed order whatever order the body used.
        QTest::newRow("list: meta only, list absent") << list << R"({"meta":{"code":0,"message":"Unauthorized"}})"
            << R"({"meta":{"message":"Unauthorized","status":null,"code":0,"total":null,"searchby":null,)"
               R"("search":null,"per_page":null,"current_page":null,"filter":null}})";
        QTest::newRow("list: empty") << list << R"({"data":[]})" << R"({"data":[]})";
        // A missing name decodes to null instead of failing, while a missing list (first row)
        // stays absent rather than becoming empty.
        QTest::newRow("list: a user without a name")
            << list << R"({"data":[{"chat_room_id":905,"user_id":5}]})"
            << R"({"data":[{"chat_room_id":905,"user_id":5,"name":null}]})";
        QTest::newRow("list: echoed search and filter text")
            << list << R"({"data":[],"meta":{"code":1,"search":"ma","filter":"all"}})"
            << R"({"data":[],"meta":{"message":null,"status":null,"code":1,"total":null,"searchby":null,)"
               R"("search":"ma","per_page":null,"current_page":null,"filter":"all"}})";
        // Ids must be JSON numbers; a numeric string fails the whole answer.
        QTest::newRow("list: user id as text") << list << R"({"data":[{"user_id":"5"}]})" << "error";
        // In the list's meta a numeric status is rejected, while the history row below accepts a
        // boolean status.
        QTest::newRow("list: status as a number") << list << R"({"meta":{"status":1}})" << "error";
        QTest::newRow("history: status of any kind")
            << history << R"({"chatHistoryList":[],"meta":{"status":true,"code":1}})"
            << R"({"chatHistoryList":[],"meta":{"message":null,"status":true,"code":1,"total":null,"searchby":null,)"
               R"("search":null,"per_page":null,"current_page":null,"filter":null}})";
        // A null list decodes as absent, so nothing at all is written back.
        QTest::newRow("history: null list is absent") << history << R"({"chatHistoryList":null})" << "{}";
        QTest::newRow("history: searchby as text") << history << R"({"meta":{"searchby":"x"}})" << "error";
        QTest::newRow("history: message id as text") << history << R"({"chatHistoryList":[{"chat_id":"7"}]})"
                                                     << "error";
        QTest::newRow("sent: no chat") << sent << R"({"meta":{"code":1}})"
            << R"({"meta":{"message":null,"status":null,"code":1,"total":null,"searchby":null,)"
               R"("search":null,"per_page":null,"current_page":null,"filter":null}})";
        // chat must be an object; an array fails decoding rather than being read as no chat.
        QTest::newRow("sent: chat of the wrong kind") << sent << R"({"chat":[]})" << "error";
        QTest::newRow("not an object") << list << R"([])" << "error";
    }

    void answers()
    {
        QFETCH(Decoder, decode);
        QFETCH(QString, body);
        QFETCH(QString, result);
        QCOMPARE(decodedText(decode, body), result);
    }

    void serverErrorsRaiseFetchDataException()
    {
        storeSession(seededUser(backend(), "doctor"));
        backend().setOverride("GET", "/api/doctorChat/getalluserlistforchat", {500, "{}"});
        DoctorRepository repository;
        // A 500 answer surfaces as FetchDataException thrown out of awaitTask, not as an answer
        // with empty fields.
        QVERIFY_THROWS_EXCEPTION(FetchDataException, awaitTask(repository.getDoctorList()));
    }
};

int main(int argc, char **argv)
{
    // A plain QCoreApplication is used because nothing in these tests shows a widget.
    QCoreApplication app(argc, argv);
    DoctorRepositoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_doctorrepository.moc"
