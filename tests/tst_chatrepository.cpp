// ChatRepository over real HTTP against the local fake back end: the paths
// and queries each operation puts on the wire, the chat history the fake back
// end seeds for the demo user, how answers decode (absent versus empty list,
// wrong kinds, envelope-only answers) and the failures that reach the caller.

#include "AwaitTask.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "networking/FetchDataException.h"
#include "networking/MissingValueError.h"
#include "networking/RefusedAnswer.h"
#include "repository/ChatRepository.h"

#include <QCoreApplication>
#include <QtTest>

#include <functional>

namespace {

using Operation = std::function<QCoro::Task<Json>(ChatRepository &)>;

// Awaits the typed answer and re-encodes it with toJson(), so operations that return different
// answer types can share the single Operation column in the data-driven tests.
template <typename Answer>
QCoro::Task<Json> asJson(QCoro::Task<Answer> task)
{
    const Answer answer = co_await std::move(task);
    co_return answer.toJson();
}

// A success envelope with meta only and no chatHistoryList. It is overridden onto every path in
// requestTargets, so each operation decodes the same answer. In historyAnswers it shows that a
// missing list decodes as absent, and with status 500 it shows that a well-formed body still
// fails.
const char *const kMetaOnly = R"({"meta":{"message":"Success","status":"Success","code":1,"total":0,"search":null,
    "per_page":0,"current_page":0}})";

} // namespace

// Registers the std::function type with Qt so QTest::addColumn<Operation> and QFETCH can carry it
// through test rows.
Q_DECLARE_METATYPE(Operation)

class ChatRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and dropped in cleanup, so each test starts with the seeded data, no
    // overrides and no recorded requests.
    std::unique_ptr<LocalBackend> m_backend;
    // Also rebuilt per test, after the in-memory stores are installed, so it never reads a session
    // left by an earlier test.
    std::unique_ptr<ChatRepository> m_repository;

    FakeBackend &backend() { return m_backend->backend(); }

    // Searches the seeded users under the back end's data mutex and returns a copy, so the lock is
    // released before the test uses it. An unknown username stops the whole run through qFatal
    // instead of failing one test.
    FakeUser user(const std::string &username)
    {
        std::lock_guard lock(backend().dataMutex());
        for (const auto &candidate : backend().users())
            if (candidate.username == username)
                return candidate;
        qFatal("no user %s", username.c_str());
    }

    // A null id skips writing the user id, which leaves it unset for
    // noStoredUserIdFailsBeforeSending. The token is stored with a "Bearer " prefix, and the tests
    // expect the Authorization header to carry exactly that, e.g. "chat-token" goes out as "Bearer
    // chat-token".
    void storeSession(const QString &userId, const std::string &token)
    {
        if (!userId.isNull())
            awaitTask(LocalStorageService::setUserId(userId));
        awaitTask(LocalStorageService::setToken("Bearer " + QString::fromStdString(token)));
    }

private slots:
    // Order matters: the back end comes up first, and the stores are swapped for empty in-memory
    // ones before the repository exists.
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_repository = std::make_unique<ChatRepository>();
    }

    // The repository goes first, then pending deferred deletions are flushed so objects queued
    // with deleteLater are destroyed while the back end still exists. Only then is the server torn
    // down.
    void cleanup()
    {
        m_repository.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // Uses the seeded conversation rather than an override. It expects at least three messages,
    // authored only by demo and doctor and sorted by message_date, plus exactly one request that
    // carries demo's id and token.
    void demoHistoryFromTheFakeBackend()
    {
        const FakeUser demo = user("demo");
        const FakeUser doctor = user("doctor");
        storeSession(QString::number(demo.userId), demo.token);

        const ResponseChat answer = awaitTask(m_repository->getchathistory());
        QVERIFY(isAnswered(answer));
        QVERIFY(answer.chatHistoryList);
        const auto &messages = *answer.chatHistoryList;
        QVERIFY(messages.size() >= 3);
        QSet<qint64> authors;
        for (size_t i = 0; i < messages.size(); ++i) {
            // A message without user_id adds 0 to the set, which makes the author comparison below
            // fail.
            authors.insert(messages[i].user_id.value_or(0));
            // message_date is dereferenced in the ordering check without being tested here, so a
            // message missing it would not fail cleanly.
            QVERIFY(messages[i].chat_id && messages[i].message_details && messages[i].chat_room_id);
            if (i > 0) // newest first
                QVERIFY(*messages[i - 1].message_date >= *messages[i].message_date);
        }
        QCOMPARE(authors, (QSet<qint64>{demo.userId, doctor.userId}));

        // requestsTo matches on the path alone. The query is checked against the full target, so a
        // missing or extra parameter shows up there.
        const auto sent = backend().requestsTo("/api/Chat/getChatHistoryFromUserID");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(QString::fromStdString(sent.front().target),
                 "/api/Chat/getChatHistoryFromUserID?user_id=" + QString::number(demo.userId));
        QCOMPARE(sent.front().header("Authorization").value_or(""), "Bearer " + demo.token);
    }

    // Each row gives the operation, the method, the bare path used for the override and lookup,
    // and the full target expected on the wire. The 12 in every target is the user id written by
    // storeSession in requestTargets.
    void requestTargets_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");

        QTest::newRow("history") << Operation([](ChatRepository &r) { return asJson(r.getchathistory()); }) << "GET"
                                 << "/api/Chat/getChatHistoryFromUserID"
                                 << "/api/Chat/getChatHistoryFromUserID?user_id=12";
        QTest::newRow("search") << Operation([](ChatRepository &r) { return asJson(r.getchatUpend("0", "fever")); })
                                << "GET" << "/api/Chat/AddChatInList"
                                << "/api/Chat/AddChatInList?user_id=12&LastLoadedChatId=0&Search=fever";
        // Space becomes %20 and & becomes %26, so the ampersand cannot start a new query
        // parameter.
        QTest::newRow("search text is percent-encoded")
            << Operation([](ChatRepository &r) { return asJson(r.getchatUpend("0", "back pain & more")); }) << "GET"
            << "/api/Chat/AddChatInList"
            << "/api/Chat/AddChatInList?user_id=12&LastLoadedChatId=0&Search=back%20pain%20%26%20more";
        // An empty search text still sends the Search key, with nothing after the equals sign.
        QTest::newRow("messages from a sent one on")
            << Operation([](ChatRepository &r) { return asJson(r.getchatUpend("40", "")); }) << "GET"
            << "/api/Chat/AddChatInList" << "/api/Chat/AddChatInList?user_id=12&LastLoadedChatId=40&Search=";
        // Here strForSearch comes before user_id, the reverse of the AddChatInList order. The '?'
        // in the text is encoded as %3F.
        QTest::newRow("auto reply puts the text before the user id")
            << Operation([](ChatRepository &r) { return asJson(r.getChatAutoReply("high pulse?")); }) << "GET"
            << "/api/Chat/getChatAutoReply" << "/api/Chat/getChatAutoReply?strForSearch=high%20pulse%3F&user_id=12";
        // Detail lookups send only chat_id and no user_id.
        QTest::newRow("detail") << Operation([](ChatRepository &r) { return asJson(r.getChatDetails("41")); })
                                << "GET" << "/api/Chat/getChatDetailFromChatId"
                                << "/api/Chat/getChatDetailFromChatId?chat_id=41";
    }

    // The override is registered for the bare path but still answers targets that carry a query.
    // The meta code of 1 shows that the answer decoded from kMetaOnly reached the caller.
    void requestTargets()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, target);
        storeSession("12", "chat-token");
        backend().setOverride(method.toStdString(), path.toStdString(), {200, kMetaOnly});

        const Json answer = awaitTask(operation(*m_repository));
        QCOMPARE(answer["meta"]["code"].get<int>(), 1);
        const auto sent = backend().requestsTo(path.toStdString());
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(QString::fromStdString(sent.front().method), method);
        QCOMPARE(QString::fromStdString(sent.front().target), target);
        QCOMPARE(sent.front().header("Authorization").value_or(""), std::string("Bearer chat-token"));
    }

    // The request fields are set in a fixed order, and the body's keys are compared as an ordered
    // list, so a serializer that reorders them fails even when every key is present.
    void sendWritesTheRequestInKeyOrder()
    {
        const FakeUser demo = user("demo");
        storeSession(QString::number(demo.userId), demo.token);
        RequestChat request;
        request.user_id = demo.userId;
        request.message_details = QStringLiteral("Is 94 at rest fine?");
        request.message_date = QStringLiteral("2026-03-05T09:41:07.000Z");
        request.created_date = request.message_date;
        request.created_by = demo.userId;

        // The answer must echo the text and the user id and carry a chat_id assigned by the back
        // end.
        const ResponseUserChat answer = awaitTask(m_repository->addChat(request));
        QVERIFY(isAnswered(answer));
        QVERIFY(answer.chat && answer.chat->chat_id);
        QCOMPARE(answer.chat->message_details, request.message_details);
        QCOMPARE(answer.chat->user_id, std::optional<qint64>(demo.userId));
        // front() is safe because this test sends exactly one addchat request.
        const FakeJson body = backend().requestsTo("/api/Chat/addchat").front().json();
        QStringList keys;
        for (const auto &item : body.items())
            keys << QString::fromStdString(item.key());
        QCOMPARE(keys, (QStringList{"user_id", "message_details", "message_date", "created_date", "created_by"}));

        // The history now starts with the new message.
        const ResponseChat history = awaitTask(m_repository->getchathistory());
        // Shows the back end stored the new message at the head of the history, given the
        // newest-first order checked in demoHistoryFromTheFakeBackend.
        QCOMPARE(history.chatHistoryList->front().chat_id, answer.chat->chat_id);
    }

    // How history answers decode: the list as JSON (or "absent"), or the
    // error that reaches the caller.
    void historyAnswers_data()
    {
        // list holds the expected JSON text of the decoded list or the word "absent". error is
        // empty for success, "decoding" for JsonTypeError and "fetch" for FetchDataException.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("error");

        QTest::newRow("only meta: list absent") << 200 << kMetaOnly << "absent" << "";
        // An empty array stays an empty list, distinct from absent.
        QTest::newRow("empty list") << 200 << R"({"chatHistoryList":[],"meta":{"code":1}})" << "[]" << "";
        // A null list decodes the same as a missing key.
        QTest::newRow("null list: absent") << 200 << R"({"chatHistoryList":null,"meta":{"code":1}})" << "absent"
                                           << "";
        // Each message is re-encoded with all eight fields, so keys missing from the body come out
        // as explicit nulls, in that order.
        QTest::newRow("missing keys are null")
            << 200 << R"({"chatHistoryList":[{"chat_id":5,"message_details":"Hi"}]})"
            << R"([{"chat_id":5,"user_id":null,"message_details":"Hi","message_date":null,"username":null,)"
               R"("user_type_name":null,"photo_url":null,"chat_room_id":null}])"
            << "";
        // A 401 does not throw. The body has no meta, yet the test expects its top-level message
        // to appear in answer.meta.
        QTest::newRow("envelope-only 401") << 401 << R"({"code":0,"message":"Unauthorized"})" << "absent" << "";
        // A quoted number is not converted to an integer, so decoding fails.
        QTest::newRow("chat_id as text fails") << 200 << R"({"chatHistoryList":[{"chat_id":"5"}]})" << ""
                                               << "decoding";
        QTest::newRow("list of the wrong kind fails") << 200 << R"({"chatHistoryList":{}})" << "" << "decoding";
        // search must be text or null, so a number fails even though no list is present.
        QTest::newRow("search holding a number fails") << 200 << R"({"meta":{"code":1,"search":3}})" << ""
                                                       << "decoding";
        // A 500 fails as a fetch error even though kMetaOnly would decode.
        QTest::newRow("server error") << 500 << kMetaOnly << "" << "fetch";
    }

    void historyAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, list);
        QFETCH(QString, error);
        storeSession("12", "chat-token");
        backend().setOverride("GET", "/api/Chat/getChatHistoryFromUserID", {status, body.toStdString()});

        try {
            const ResponseChat answer = awaitTask(m_repository->getchathistory());
            QVERIFY2(error.isEmpty(), "expected a failure");
            // Re-encoding through JsonModel::writeList makes the expected text fix both key order
            // and nulls.
            const QString decoded =
                answer.chatHistoryList ? QString::fromStdString(JsonModel::writeList(*answer.chatHistoryList).dump())
                                       : QString("absent");
            QCOMPARE(decoded, list);
            // Only the 401 row has a top-level message, so only it checks meta.
            if (status == 401)
                QCOMPARE(answer.meta->message, std::optional<QString>("Unauthorized"));
        } catch (const JsonTypeError &) {
            QCOMPARE(error, QString("decoding"));
        } catch (const FetchDataException &) {
            QCOMPARE(error, QString("fetch"));
        }
    }

    // Only operations whose target includes user_id are listed. The detail lookup sends chat_id
    // only.
    void noStoredUserIdFailsBeforeSending_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("history") << Operation([](ChatRepository &r) { return asJson(r.getchathistory()); });
        QTest::newRow("search") << Operation([](ChatRepository &r) { return asJson(r.getchatUpend("0", "x")); });
        QTest::newRow("auto reply") << Operation([](ChatRepository &r) { return asJson(r.getChatAutoReply("x")); });
    }

    void noStoredUserIdFailsBeforeSending()
    {
        QFETCH(Operation, operation);
        storeSession(QString(), "chat-token");
        // The empty request log shows the missing id is detected before anything goes on the wire.
        QVERIFY_THROWS_EXCEPTION(MissingValueError, awaitTask(operation(*m_repository)));
        QVERIFY(backend().requests().empty());
    }

    // The fake back end's automatic answers: a small keyword table, letter
    // case ignored; the answer is written into the conversation.
    void autoReplyKeywords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answerStart"); // empty: no answer
        // Upper-case input still matches, so keyword matching ignores case as the comment above
        // says.
        QTest::newRow("oxygen, upper case") << "MY OXYGEN IS LOW" << "An SpO2 between 95 and 100";
        QTest::newRow("pulse, mixed case") << "Is a Pulse of 48 fine?" << "A resting heart rate";
        // The keyword spans two words, so matching works on phrases rather than single tokens.
        QTest::newRow("two words") << "I have Chest Pain since noon" << "Chest pain that is new";
        QTest::newRow("no keyword") << "Thank you doctor" << "";
    }

    // No match gives an empty list, not an absent one. A match gives exactly one message, which
    // then heads the history because the back end wrote it into the conversation.
    void autoReplyKeywords()
    {
        QFETCH(QString, text);
        QFETCH(QString, answerStart);
        const FakeUser demo = user("demo");
        storeSession(QString::number(demo.userId), demo.token);
        const ResponseChat answer = awaitTask(m_repository->getChatAutoReply(text));
        QVERIFY(isAnswered(answer));
        QVERIFY(answer.chatHistoryList);
        if (answerStart.isEmpty()) {
            QVERIFY(answer.chatHistoryList->empty());
            return;
        }
        QCOMPARE(answer.chatHistoryList->size(), size_t(1));
        QVERIFY(answer.chatHistoryList->front().message_details->startsWith(answerStart));
        const ResponseChat history = awaitTask(m_repository->getchathistory());
        QCOMPARE(history.chatHistoryList->front().chat_id, answer.chatHistoryList->front().chat_id);
    }

    // Messages after a given one, and the search, newest first.
    void messagesAfterAnIdAndSearch()
    {
        const FakeUser demo = user("demo");
        storeSession(QString::number(demo.userId), demo.token);
        const auto &history = demo.chatHistory;
        // demo.chatHistory is in the same newest-first order, so index 2 is the third newest.
        // "After" it means the two newer ones, with history[0] first.
        const qint64 third = history[2]["chat_id"].get<qint64>();
        const ResponseChat after = awaitTask(m_repository->getchatUpend(QString::number(third), QString()));
        QCOMPARE(after.chatHistoryList->size(), size_t(2));
        QCOMPARE(*after.chatHistoryList->front().chat_id, history[0]["chat_id"].get<qint64>());
        // The search text is echoed back in meta, and searchText() returns it unchanged.
        const ResponseChat found = awaitTask(m_repository->getchatUpend(QStringLiteral("0"), QStringLiteral("STAIRS")));
        QCOMPARE(found.chatHistoryList->size(), size_t(1));
        QCOMPARE(found.meta->searchText(), std::optional<QString>(QStringLiteral("STAIRS")));
    }

    // A conversation is converted message by message while its answer is
    // parsed. Whatever the answer's shape, the caller gets what decoding the
    // whole answer gives: the same record, or the same error. Each shape is
    // sent as it is and again padded past the size decoded off the UI thread.
    void conversationDecodesAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray message = R"({"chat_id":7,"user_id":12,"message_details":"Hi \u00e9","message_date":)"
                                   R"("2030-01-02T03:04:05","username":"demo","user_type_name":"Patient",)"
                                   R"("photo_url":"","chat_room_id":905})";
        QByteArray many = "{\"chatHistoryList\":[";
        // Builds 3,000 copies with chat_id running from 0 to 2999 by rewriting the "chat_id":7
        // pair in each copy.
        for (int i = 0; i < 3000; ++i)
            many += (i ? "," : "") + QByteArray(message).replace("\"chat_id\":7", "\"chat_id\":" + QByteArray::number(i));
        many += "],\"meta\":{\"code\":1,\"message\":\"Success\"}}";
        // Shapes cover repeated keys, failures in either order, broken text after a decoding
        // error, lists at the wrong depth and a non-object root. For each, the expected result is
        // whatever parsing the whole body and calling fromJson gives.
        const QList<QPair<const char *, QByteArray>> shapes{
            {"messages and meta", "{\"chatHistoryList\":[" + message + "," + message + "],\"meta\":{\"code\":1}}"},
            {"3,000 messages", many},
            {"meta first", "{\"meta\":{\"code\":1},\"chatHistoryList\":[" + message + "]}"},
            {"list repeated: the last counts", "{\"chatHistoryList\":[" + message + "],\"chatHistoryList\":[{\"chat_id\":9}]}"},
            {"list repeated as null", "{\"chatHistoryList\":[" + message + "],\"chatHistoryList\":null}"},
            {"null repeated as a list", "{\"chatHistoryList\":null,\"chatHistoryList\":[" + message + "]}"},
            {"bad list repeated as a good one", "{\"chatHistoryList\":[{\"chat_id\":\"7\"}],\"chatHistoryList\":[" + message + "]}"},
            {"good list repeated as a bad one", "{\"chatHistoryList\":[" + message + "],\"chatHistoryList\":[3]}"},
            {"wrong kind in the middle", "{\"chatHistoryList\":[" + message + ",{\"chat_id\":\"7\"}," + message + "]}"},
            {"a number among the messages", "{\"chatHistoryList\":[" + message + ",5]}"},
            {"bad message, then bad meta", "{\"chatHistoryList\":[{\"user_id\":1.5}],\"meta\":[]}"},
            {"bad meta, then bad message", "{\"meta\":[],\"chatHistoryList\":[{\"user_id\":1.5}]}"},
            {"bad message, then broken text", "{\"chatHistoryList\":[{\"user_id\":true}," + message + "],\"meta\":{"},
            {"broken inside the list", "{\"chatHistoryList\":[" + message + ",{\"chat_id\":}]}"},
            {"list of the wrong kind", "{\"chatHistoryList\":{\"chat_id\":7}}"},
            {"list deeper down", "{\"meta\":{\"code\":1,\"chatHistoryList\":[5]},\"chatHistoryList\":[]}"},
            {"list key inside a message", "{\"chatHistoryList\":[{\"chat_id\":7,\"chatHistoryList\":[1]}]}"},
            {"not an object", "[{\"chatHistoryList\":[" + message + "]}]"},
        };
        for (const auto &[name, body] : shapes) {
            QTest::addRow("%s", name) << body;
            // Adds 70 × 1024 = 71,680 leading spaces. JSON ignores them, so the padded row must
            // give exactly the same outcome as the unpadded one.
            QTest::addRow("%s, off the UI thread", name) << QByteArray(70 * 1024, ' ') + body;
        }
    }

    void conversationDecodesAsAWhole()
    {
        QFETCH(QByteArray, body);
        storeSession("12", "chat-token");
        backend().setOverride("GET", "/api/Chat/getChatHistoryFromUserID", {200, body.toStdString()});
        // Turns success into the answer's dumped JSON and failure into the exception kind plus its
        // what() text. Results are compared as strings, so errors must match in message as well as
        // type. JsonTypeError is caught before the general Json::exception.
        const auto outcome = [](const std::function<ResponseChat()> &decode) -> QString {
            try {
                return QString::fromStdString(decode().toJson().dump());
            } catch (const JsonTypeError &error) {
                return QStringLiteral("JsonTypeError: ") + QString::fromUtf8(error.what());
            } catch (const Json::exception &error) {
                return QStringLiteral("Json::exception: ") + QString::fromUtf8(error.what());
            }
        };
        // The reference parses the entire body first and only then builds the record.
        const QString whole = outcome([&] { return ResponseChat::fromJson(Json::parse(body.begin(), body.end())); });
        QCOMPARE(outcome([&] { return awaitTask(m_repository->getchathistory()); }), whole);
    }

    void unreachableServerRaisesFetchDataException()
    {
        storeSession("12", "chat-token");
        m_backend.reset();
        // With the server gone, the connection fails and surfaces as FetchDataException.
        QVERIFY_THROWS_EXCEPTION(FetchDataException, awaitTask(m_repository->getchathistory()));
        // Restores a live back end so the test ends in the same state as every other test before
        // cleanup runs.
        m_backend = std::make_unique<LocalBackend>();
    }
};

int main(int argc, char **argv)
{
    // The core application must exist before any test runs, because the awaited tasks, the network
    // requests and the deferred deletions in cleanup all rely on its event loop.
    QCoreApplication app(argc, argv);
    ChatRepositoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chatrepository.moc"
