// NoteRepository and NoteListBloc over real HTTP against the local fake back
// end: the paths and bodies of the four note requests, how their answers
// decode (absent versus empty lists, an echoed search text, wrong kinds), and
// the values the bloc publishes for each kind of fetch.

#include "AwaitTask.h"
#include "BackendFixture.h"
#include "RecordChecks.h"
#include "SeededSession.h"
#include "TestSupport.h"

#include "bloc/NoteListBloc.h"
#include "global/LocalStorageService.h"
#include "networking/RefusedAnswer.h"
#include "repository/NoteRepository.h"

#include <QCoreApplication>
#include <QtTest>

#include <functional>

namespace {

using Operation = std::function<QCoro::Task<Json>(NoteRepository &)>;
// What a bloc's stream delivered: "LOADING <message>", "COMPLETED <n notes>",
// "ERROR <message>".
QString describe(const ApiResponse<ResponseNote> &value)
{
    // Each status becomes one line of text. COMPLETED shows "absent" when listNotes is null, so
    // "COMPLETED 0" means a list that is present but empty.
    switch (value.status()) {
    case Status::LOADING:
        return "LOADING " + value.message();
    case Status::COMPLETED:
        return "COMPLETED "
            + (value.data().listNotes ? QString::number(value.data().listNotes->size()) : QStringLiteral("absent"));
    case Status::ERROR:
        return "ERROR " + value.message();
    }
    return {};
}

// A bare successful answer with only meta. It is used where a test checks only what was sent.
const char *const kMetaOnly = R"({"meta":{"message":"Success","status":"Success","code":1}})";

} // namespace

// Declaring both as metatypes lets them serve as QTest data columns.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Decoder)

class NoteRepositoryTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendFixture> m_fixture;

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

    void requestTargets_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");

        // An empty search text goes to GetListOfNote with only user_id. The 12 is the user id
        // stored in the test.
        QTest::newRow("whole list") << Operation([](NoteRepository &r) { return asJson(r.getNoteList("")); })
                                    << "GET" << "/api/note/GetListOfNote" << "/api/note/GetListOfNote?user_id=12";
        // "a b&c" becomes a%20b%26c, so the space and the ampersand cannot split the query.
        QTest::newRow("search, percent-encoded")
            << Operation([](NoteRepository &r) { return asJson(r.getNoteList("a b&c")); }) << "GET"
            << "/api/note/SearchListOfNote" << "/api/note/SearchListOfNote?user_id=12&searchBy=a%20b%26c";
        QTest::newRow("detail") << Operation([](NoteRepository &r) { return asJson(r.getNoteDetails("41")); })
                                << "GET" << "/api/note/getNoteDetail" << "/api/note/getNoteDetail?note_id=41";
        // Adding and updating send no query string. Their data goes in the body.
        QTest::newRow("add") << Operation([](NoteRepository &r) { return asJson(r.addnewnote(RequestNote())); })
                             << "POST" << "/api/note/addnewnote" << "/api/note/addnewnote";
        QTest::newRow("update, sent as a POST")
            << Operation([](NoteRepository &r) { return asJson(r.updatenote(RequestUpdateNote())); }) << "POST"
            << "/api/note/updateNote" << "/api/note/updateNote";
    }

    void requestTargets()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, target);
        // The stored user id and token become the user_id=12 in the target and the Authorization
        // header checked below.
        awaitTask(LocalStorageService::setUserId("12"));
        awaitTask(LocalStorageService::setToken("Bearer note-token"));
        // The route for each row answers with a plain success, so only what was sent decides the
        // outcome.
        backend().setOverride(method.toStdString(), path.toStdString(), {200, kMetaOnly});

        // The repository lives until the end of this full expression, which is after awaitTask has
        // waited the request out.
        awaitTask(operation(*std::make_unique<NoteRepository>()));
        const auto sent = backend().requestsTo(path.toStdString());
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(QString::fromStdString(sent.front().method), method);
        QCOMPARE(QString::fromStdString(sent.front().target), target);
        // A missing header turns into an empty string and fails the comparison. The stored value,
        // "Bearer " prefix included, is sent as it is.
        QCOMPARE(sent.front().header("Authorization").value_or(""), std::string("Bearer note-token"));
    }

    void requestBodies()
    {
        RequestNote note;
        note.user_id = 12;
        note.chat_id = Json(41);
        note.note_title = QStringLiteral("Title");
        note.note_content = QString();
        note.note_date = QStringLiteral("2026-03-05T09:41:07.000Z");
        note.created_date = note.note_date;
        note.created_by = 12;
        // All nine keys are always written. note_id and community_con_id default to 0, and an
        // empty QString content is written as "" rather than null.
        QCOMPARE(QString::fromStdString(note.toJson().dump()),
                 QStringLiteral(R"({"note_id":0,"user_id":12,"chat_id":41,"community_con_id":0,"note_title":"Title",)"
                                R"("note_content":"","note_date":"2026-03-05T09:41:07.000Z",)"
                                R"("created_date":"2026-03-05T09:41:07.000Z","created_by":12})"));
        // An untouched RequestNote writes null for every unset field, but 0 for note_id and
        // community_con_id.
        QCOMPARE(QString::fromStdString(RequestNote().toJson().dump()),
                 QStringLiteral(R"({"note_id":0,"user_id":null,"chat_id":null,"community_con_id":0,)"
                                R"("note_title":null,"note_content":null,"note_date":null,"created_date":null,)"
                                R"("created_by":null})"));
        RequestUpdateNote update;
        update.note_id = Json(7);
        update.note_title = QStringLiteral("T");
        update.note_content = QStringLiteral("C");
        update.updated_by = 12;
        // An update writes only these four keys, in this order.
        QCOMPARE(QString::fromStdString(update.toJson().dump()),
                 QStringLiteral(R"({"note_id":7,"note_title":"T","note_content":"C","updated_by":12})"));
    }

    // Add, list, search, detail and update of the demo user's notes on the fake.
    void notesOfTheDemoUser()
    {
        const FakeUser demo = seededUser(backend(), "demo");
        storeSession(demo);
        NoteRepository repository;
        const ResponseNote before = awaitTask(repository.getNoteList(QString()));
        // The demo user starts with at least two notes.
        QVERIFY(before.listNotes && before.listNotes->size() >= 2);

        RequestNote note;
        note.user_id = demo.userId;
        // The note is tied to the first item of the demo user's chat history. The detail request
        // later returns that item's message_details.
        note.chat_id = Json(demo.chatHistory.front()["chat_id"].get<qint64>());
        note.note_title = QStringLiteral("Walk plan");
        note.note_content = QStringLiteral("Twenty minutes after breakfast");
        note.note_date = QStringLiteral("2026-03-05T09:41:07.000Z");
        note.created_date = note.note_date;
        note.created_by = demo.userId;
        const ResponsAddNote added = awaitTask(repository.addnewnote(note));
        QVERIFY(isAnswered(added));
        QVERIFY(added.notes_obj && added.notes_obj->note_id);
        // The add body carries all nine keys in the order toJson writes them.
        QCOMPARE(keysOf(backend().requestsTo("/api/note/addnewnote").front().json()),
                 (QStringList{"note_id", "user_id", "chat_id", "community_con_id", "note_title", "note_content",
                              "note_date", "created_date", "created_by"}));

        // The search echoes its text in meta.search.
        const ResponseNote found = awaitTask(repository.getNoteList(QStringLiteral("walk")));
        // The search answer echoes the searched text in meta.search, and only the note just added
        // matches "walk".
        QVERIFY(found.meta && found.meta->searchText() == QStringLiteral("walk"));
        QCOMPARE(found.listNotes->size(), size_t(1));
        QCOMPARE(found.listNotes->front().note_title, note.note_title);

        const ResponseNoteDetails detail =
            awaitTask(repository.getNoteDetails(QString::number(*added.notes_obj->note_id)));
        QVERIFY(detail.noteDetail);
        // message_details comes from the chat the note was tied to through chat_id.
        QCOMPARE(detail.noteDetail->message_details,
                 std::optional<QString>(QString::fromStdString(demo.chatHistory.front()["message_details"])));

        RequestUpdateNote update;
        update.note_id = Json(*added.notes_obj->note_id);
        update.note_title = QStringLiteral("Walk plan, week 2");
        update.note_content = QStringLiteral("Thirty minutes");
        update.updated_by = demo.userId;
        const ResponseUpdateNote updated = awaitTask(repository.updatenote(update));
        QVERIFY(isAnswered(updated));
        // A fresh detail request after the update returns the new title, showing the change was
        // stored.
        const ResponseNoteDetails after =
            awaitTask(repository.getNoteDetails(QString::number(*added.notes_obj->note_id)));
        QCOMPARE(after.noteDetail->note_title, update.note_title);
    }

    void answers_data()
    {
        QTest::addColumn<Decoder>("decode");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("result");

        const Decoder list = decoder<ResponseNote>();
        const Decoder detail = decoder<ResponseNoteDetails>();
        const Decoder added = decoder<ResponsAddNote>();
        const Decoder updated = decoder<ResponseUpdateNote>();
        // A missing listNotes stays out of the decoded text, while an empty one is kept as [].
        QTest::newRow("list: no list") << list << R"({})" << R"({})";
        QTest::newRow("list: empty") << list << R"({"listNotes":[]})" << R"({"listNotes":[]})";
        // Any meta that is present is written out with all seven fields, and the unset ones are
        // null.
        QTest::newRow("list: search echoed as text")
            << list << R"({"listNotes":[],"meta":{"code":1,"search":"a b"}})"
            << R"({"listNotes":[],"meta":{"message":null,"status":null,"code":1,"total":null,"search":"a b",)"
               R"("per_page":null,"current_page":null}})";
        // Fields of the wrong JSON type make the whole answer fail to decode, shown as "error".
        QTest::newRow("list: search as a number") << list << R"({"meta":{"search":3}})" << "error";
        QTest::newRow("list: note id as text") << list << R"({"listNotes":[{"note_id":"3"}]})" << "error";
        QTest::newRow("detail: none") << detail << R"({"meta":{"code":0}})"
            << R"({"meta":{"message":null,"status":null,"code":0,"total":null,"search":null,"per_page":null,)"
               R"("current_page":null}})";
        QTest::newRow("detail: title as a number") << detail << R"({"noteDetail":{"note_title":3}})" << "error";
        // An unknown-looking "token" in notes_obj is kept. Every other field is written out as
        // null.
        QTest::newRow("added: token text is kept")
            << added << R"({"notes_obj":{"note_id":9,"token":"t"}})"
            << R"({"notes_obj":{"note_id":9,"user_id":null,"chat_id":null,"community_con_id":null,)"
               R"("note_title":null,"note_content":null,"note_date":null,"created_date":null,"created_by":null,)"
               R"("updated_date":null,"updated_by":null,"deleted_date":null,"deleted_by":null,"token":"t"}})";
        QTest::newRow("updated: meta alone") << updated << R"({"meta":{"code":1,"message":"ok"}})"
            << R"({"meta":{"message":"ok","status":null,"code":1,"total":null,"search":null,"per_page":null,)"
               R"("current_page":null}})";
    }

    void answers()
    {
        QFETCH(Decoder, decode);
        QFETCH(QString, body);
        QFETCH(QString, result);
        QCOMPARE(decodedText(decode, body), result);
    }

    // The bloc: LOADING at once, then the answer or the failure's text, on a
    // stream that keeps the values for a listener that comes late.
    void blocStates_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("values");
        const QString loading = QStringLiteral("LOADING Fetching Note List");
        QTest::newRow("the demo user's notes") << "demo" << QStringList{loading, "COMPLETED 2"};
        // A 200 whose meta has code 0 counts as an error carrying meta's message.
        QTest::newRow("a refusal is an error") << "refused" << QStringList{loading, "ERROR Not now"};
        // With no stored user id the fetch fails with a generic message and sends nothing, as
        // checked below.
        QTest::newRow("no stored user id") << "no user" << QStringList{loading, "ERROR Something went wrong. Please try again."};
        QTest::newRow("no server")
            << "no server" << QStringList{loading, "ERROR Error During Communication: No Internet connection"};
    }

    void blocStates()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, values);
        const FakeUser demo = seededUser(backend(), "demo");
        storeSession(demo);
        if (setup == "refused")
            backend().setOverride("GET", "/api/note/GetListOfNote", {200, R"({"meta":{"code":0,"message":"Not now"}})"});
        if (setup == "no user") {
            // Logging out clears the session, and the token is then stored again so that only the
            // user id is missing.
            awaitTask(LocalStorageService::onLogout());
            awaitTask(LocalStorageService::setToken("Bearer x"));
        }
        if (setup == "no server")
            m_fixture->stopServer();

        // The bloc starts fetching as soon as it is built. The listener is attached only after the
        // wait below.
        NoteListBloc bloc;
        // Listening only after the fetch ended still gives both values in order.
        QTest::qWait(setup == "no server" ? 300 : 100);
        QObject context;
        QStringList seen;
        bloc.noteListStream().listen(&context, [&](const auto &value) { seen << describe(value); });
        QTRY_COMPARE_WITH_TIMEOUT(seen, values, 10000);
        if (setup == "no user")
            QVERIFY(backend().requests().empty());
        // The server is started again so that the no-server row leaves the fixture serving.
        m_fixture->startServer();
    }

    // Each fetch publishes LOADING and then its outcome. A search with no match gives a present
    // but empty list, shown as "COMPLETED 0".
    void blocPublishesEveryFetch()
    {
        storeSession(seededUser(backend(), "demo"));
        NoteListBloc bloc;
        QObject context;
        QStringList seen;
        bloc.noteListStream().listen(&context, [&](const auto &value) { seen << describe(value); });
        QTRY_COMPARE(seen.size(), 2);
        bloc.fetchAllNoteList(QStringLiteral("no such note"));
        QTRY_COMPARE(seen, (QStringList{"LOADING Fetching Note List", "COMPLETED 2", "LOADING Fetching Note List",
                                        "COMPLETED 0"}));
        // A second listener on the same stream is refused with std::logic_error.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, bloc.noteListStream().listen(&context, [](const auto &) {}));
    }

    // A search typed key by key: the answer to an older text that comes last
    // does not replace the newer one's.
    void blocDropsAnAnswerOverTakenByANewerFetch()
    {
        storeSession(seededUser(backend(), "demo"));
        NoteListBloc bloc;
        QObject context;
        QStringList seen;
        bloc.noteListStream().listen(&context, [&](const auto &value) { seen << describe(value); });
        QTRY_COMPARE(seen.size(), 2);
        // The slow answer holds three notes, so if it were published it would show as "COMPLETED
        // 3".
        const FakeJson slow{{"listNotes", FakeJson::array({FakeJson{{"note_id", 1}}, FakeJson{{"note_id", 2}},
                                                           FakeJson{{"note_id", 3}}})},
                            {"meta", {{"code", 1}}}};
        // The search route's answer is held back 600 ms, leaving time to start a newer fetch while
        // it is out.
        backend().queueOverride("GET", "/api/note/SearchListOfNote", {200, slow.dump(), "application/json", 600});
        QCoro::Task<> slowFetch = bloc.fetchAllNoteList(QStringLiteral("c"));
        // The newer fetch starts only once the slow request is on the wire, so it really overtakes
        // it.
        QTRY_COMPARE(backend().requestsTo("/api/note/SearchListOfNote").size(), size_t(1));
        bloc.fetchAllNoteList(QStringLiteral("no such note"));
        // Five values: the initial two, one LOADING for each search, and "COMPLETED 0" for the
        // newer search.
        QTRY_COMPARE(seen.size(), 5);
        // The slow answer has come and gone; what it would publish reaches
        // the listener from the event loop.
        awaitTask(slowFetch);
        // Events posted by the slow fetch are delivered here, so a late "COMPLETED 3" would show
        // up in the comparison.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(seen, (QStringList{"LOADING Fetching Note List", "COMPLETED 2", "LOADING Fetching Note List",
                                    "LOADING Fetching Note List", "COMPLETED 0"}));
    }
};

int main(int argc, char **argv)
{
    // QCoreApplication suffices here: this test builds no widgets.
    QCoreApplication app(argc, argv);
    NoteRepositoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_noterepository.moc"
