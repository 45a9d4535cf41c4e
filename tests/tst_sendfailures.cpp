// Every send the user makes (a chat message, a note made from it, the
// doctor's answer, a note's edit, a comment, a post, a post's edit, the
// health profile, the two-step page's profile and a common issue's bookmark) against the local fake
// back end over real HTTP, with its request failing: answered 500, its
// connection closed half-way through the answer, not answered within the
// transfer time-out, refused (code 0 with the server's word, or without
// one), or answered without any envelope. Each says so in one alert, in the user's sentence or
// the server's, keeps what was typed where it was typed (a note's edit stays
// editable, a dialog open), and sends its request once; one that may have
// arrived (no answer) loads again what shows it, the community's before the
// send can be made again. A hug or a delete the server did already shows as
// done.

#include "AwaitTask.h"
#include "FakeCommunity.h"
#include "LoadFailures.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "networking/RequestFailure.h"
#include "pages/ChatDoctorPageState.h"
#include "pages/EditProfilePageState.h"
#include "pages/chat/ChatPageState.h"
#include "pages/chat/ChatTexts.h"
#include "pages/communitydesktop/CommunityAssistant.h"
#include "pages/communitydesktop/CommunityComposerState.h"
#include "pages/communitydesktop/CommunityEditState.h"
#include "pages/communitydesktop/CommunityFeedState.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/commonissues/CommonIssuePageState.h"
#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "pages/notes/NotePageState.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kTyped = QStringLiteral("My SpO2 is 86 and I feel dizzy");
const QString kTitle = QStringLiteral("Dizzy spell");
const std::string kCommunity = "/api/ExploreCommunity/";

enum class SendKind
{
    ChatMessage,
    ChatNote,
    DoctorMessage,
    NoteEdit,
    Comment,
    Post,
    PostEdit,
    HealthProfile,
    TwoStepProfile,
    Bookmark,
};

// What the server did already.
enum class DoneKind
{
    Hug,
    CommentHug,
    Delete,
};

enum class Failure
{
    ServerError,
    Closed,
    NoAnswer,
    Refused,
    RefusedWithoutMessage,
    NoEnvelope,
};

// One send, ready to be pressed: the state that sends it (each page state
// has alertRequested(QString)), the request it makes, and what the user
// sees of it.
struct Send
{
    std::unique_ptr<QObject> state;
    std::string path;
    std::function<void()> press;
    // The texts of the fields the user typed into.
    std::function<QStringList()> typed;
    // Whether the send is still on its way (its button busy).
    std::function<bool()> busy;
    // Whether the place it was typed in is still open for editing.
    std::function<bool()> editing = [] { return true; };
    // The load that shows what the send changes (none when nothing shown
    // holds it): made again when the send may have arrived.
    std::string shownBy;
    // Whether the send stays busy until that load is answered (the user
    // cannot repeat it before seeing what the server has).
    bool busyUntilShown = false;
};

// The send of a state whose "Send" sends its message field (the patient
// chat, the doctor console), with the text typed.
template <typename State>
void messageSend(Send &send, State *state, std::string path)
{
    state->messageController.setText(kTyped);
    send.state.reset(state);
    send.path = std::move(path);
    send.press = [state] { state->onclickaddComment(); };
    send.typed = [state] { return QStringList{state->messageController.text()}; };
    send.busy = [state] { return state->isSending(); };
    send.shownBy = "/api/Chat/getChatHistoryFromUserID";
}

// The save of a profile form (the health profile's, the two-step page's),
// with a name and a summary typed.
template <typename State>
void profileSend(Send &send, State *state)
{
    state->nameController.setText(kTitle);
    state->summaryController.setText(kTyped);
    send.state.reset(state);
    send.path = "/api/UserProfile/editUserProfile";
    send.press = [state] { state->onLoginButtonClick(); };
    send.typed = [state] { return QStringList{state->nameController.text(), state->summaryController.text()}; };
    send.busy = [state] { return state->isLoading(); };
}

} // namespace

Q_DECLARE_METATYPE(SendKind)
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(DoneKind)

class SendFailuresTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<AppModel> m_model;

    FakeBackend &backend() { return m_backend->backend(); }

    int firstNoteId(int userId)
    {
        std::lock_guard lock(backend().dataMutex());
        return backend().findUserById(userId)->notes.front()["note_id"].get<int>();
    }
    int firstChatId(int userId)
    {
        std::lock_guard lock(backend().dataMutex());
        return backend().findUserById(userId)->chatHistory.front()["chat_id"].get<int>();
    }

    // A post of another member that `userId` has not hugged, with a comment
    // of another member that `userId` has not hugged.
    std::pair<int, int> toHug(int userId)
    {
        std::lock_guard lock(backend().dataMutex());
        const FakeCommunity &community = backend().community();
        for (const FakeComment &comment : community.comments) {
            const FakePost *post = backend().community().findPost(comment.postId);
            if (post && post->userId != userId && comment.userId != userId
                && !community.postHugs.count({post->id, userId}) && !community.commentHugs.count({comment.id, userId}))
                return {post->id, comment.id};
        }
        return {0, 0};
    }

    // The feed state with one post open (and the assistant done with it).
    std::unique_ptr<ExplorCommunityPageState> feedWithPost(int postId)
    {
        auto state = std::make_unique<ExplorCommunityPageState>();
        ExploreCommunityList post;
        post.community_con_id = postId;
        post.tag_name = QStringLiteral("COPD");
        state->post().openPost(post);
        ExplorCommunityPageState *shown = state.get();
        [&] { QTRY_COMPARE(shown->post().tagPostList().size(), size_t(1)); }();
        [&] { QTRY_VERIFY(CommunityAssistant::instance().isIdle()); }();
        return state;
    }

    Send prepare(SendKind kind)
    {
        using SendOf = ExplorCommunityPageState::Send;
        Send send;
        switch (kind) {
        case SendKind::ChatMessage: {
            m_backend->signIn("demo");
            awaitTask(LocalStorageService::setAutoReply(QStringLiteral("false")));
            messageSend(send, new ChatPageState, "/api/Chat/addchat");
            break;
        }
        case SendKind::ChatNote: {
            const FakeUser demo = m_backend->signIn("demo");
            auto *state = new ChatPageState;
            state->noteTitleController.setText(kTitle);
            state->noteContentController.setText(kTyped);
            ChatDetail detail;
            detail.chat_id = firstChatId(demo.userId);
            auto closed = std::make_shared<bool>(false);
            connect(state, &ChatPageState::noteDialogCloseRequested, state, [closed] { *closed = true; });
            send.state.reset(state);
            send.path = "/api/note/addnewnote";
            send.press = [state, detail] { state->onNewNotAdd(detail); };
            send.typed = [state] {
                return QStringList{state->noteTitleController.text(), state->noteContentController.text()};
            };
            send.busy = [state] { return state->isSavingNote(); };
            send.editing = [closed] { return !*closed; };
            break;
        }
        case SendKind::DoctorMessage: {
            m_backend->signIn("doctor");
            auto *state = new ChatDoctorPageState(*m_model);
            state->getData();
            [&] { QTRY_VERIFY(!state->chat().empty()); }();
            messageSend(send, state, "/api/Chat/addChatByAdmin");
            break;
        }
        case SendKind::NoteEdit: {
            const FakeUser demo = m_backend->signIn("demo");
            auto *state = new NotePageState;
            // The page's own first load of the list is over before anything
            // is counted.
            [&] {
                QTRY_VERIFY(state->listValue()
                            && state->listValue()->status() != Status::LOADING);
            }();
            auto detail = std::make_shared<std::optional<NoteDetail>>();
            connect(state, &NotePageState::noteDialogRequested, state,
                    [detail](const NoteDetail &shown) { *detail = shown; });
            ListNotes note;
            note.note_id = firstNoteId(demo.userId);
            awaitTask(state->openNote(note));
            [&] { QVERIFY(detail->has_value()); }();
            state->edit();
            state->titleController.setText(kTitle);
            state->contentController.setText(kTyped);
            auto closed = std::make_shared<bool>(false);
            connect(state, &NotePageState::noteDialogCloseRequested, state, [closed] { *closed = true; });
            send.state.reset(state);
            send.path = "/api/note/updateNote";
            send.shownBy = "/api/note/GetListOfNote";
            send.press = [state, detail] { state->save(**detail); };
            send.typed = [state] { return QStringList{state->titleController.text(), state->contentController.text()}; };
            send.busy = [state] { return state->isSaving(); };
            send.editing = [state, closed] {
                return !*closed && state->isTitleEditable() && state->isContentEditable();
            };
            break;
        }
        case SendKind::Comment: {
            m_backend->signIn("demo");
            std::unique_ptr<ExplorCommunityPageState> feed = feedWithPost(9);
            ExplorCommunityPageState *state = feed.get();
            state->post().postCommentControllers.front()->setText(kTyped);
            send.state = std::move(feed);
            send.path = kCommunity + "add_Comment";
            send.shownBy = kCommunity + "show_commentOfComment";
            send.busyUntilShown = true;
            send.press = [state] { state->post().sendPostComment(); };
            send.typed = [state] { return QStringList{state->post().postCommentControllers.front()->text()}; };
            send.busy = [state] { return state->isSending(SendOf::Comment, 9); };
            break;
        }
        case SendKind::Post: {
            m_backend->signIn("demo");
            auto *state = new ExplorCommunityPageState;
            awaitTask(state->feed().fetchTagList());
            state->composer().openComposer();
            state->composer().titleController.setText(kTitle);
            state->composer().contentController.setText(kTyped);
            send.state.reset(state);
            send.path = kCommunity + "addexplorecommunity";
            send.shownBy = kCommunity + "get_explore_community_list";
            send.busyUntilShown = true;
            send.press = [state] { state->composer().onClickAddExplorCommunity(); };
            send.typed = [state] { return QStringList{state->composer().titleController.text(), state->composer().contentController.text()}; };
            send.busy = [state] { return state->isSending(SendOf::Post); };
            send.editing = [state] { return state->composer().showComposer(); };
            break;
        }
        case SendKind::PostEdit: {
            m_backend->signIn("demo");
            std::unique_ptr<ExplorCommunityPageState> feed = feedWithPost(46); // the demo user's own
            ExplorCommunityPageState *state = feed.get();
            state->edit().openDialogEdit(state->post().tagPostList().front());
            state->edit().editTitleController.setText(kTitle);
            state->edit().editContentController.setText(kTyped);
            send.state = std::move(feed);
            send.path = kCommunity + "editexplorecommunity";
            send.shownBy = kCommunity + "explore_community_filter_poup_User_id";
            send.busyUntilShown = true;
            send.press = [state] { state->edit().onEditClick(); };
            send.typed = [state] {
                return QStringList{state->edit().editTitleController.text(), state->edit().editContentController.text()};
            };
            send.busy = [state] { return state->isSending(SendOf::Edit); };
            send.editing = [state] { return state->edit().editDialogOpen(); };
            break;
        }
        case SendKind::HealthProfile: {
            m_backend->signIn("demo");
            auto *state = new ProfilePageState;
            state->openEditView(); // which loads the profile into the form
            [&] { QTRY_COMPARE(state->nameController.text(), QStringLiteral("Alex Morgan")); }();
            profileSend(send, state);
            send.editing = [state] { return state->isEditView(); };
            send.shownBy = "/api/UserProfile/getuserdetail_byuserid";
            break;
        }
        case SendKind::Bookmark: {
            m_backend->signIn("demo");
            auto *state = new CommonIssuePageState;
            Listcommonissues issue;
            issue.commonissues_id = 1;
            send.state.reset(state);
            send.path = "/api/commonissues/usermasterSave_addNew";
            send.shownBy = "/api/commonissues/getChatDetailFromChatId";
            send.press = [state, issue] { state->onSaveClick(issue); };
            send.typed = [] { return QStringList(); };
            send.busy = [state] { return state->isBusy(CommonIssuePageState::markRequest); };
            break;
        }
        case SendKind::TwoStepProfile: {
            m_backend->signIn("twostep");
            auto *state = new EditProfilePageState;
            awaitTask(state->getuserDetails());
            [&] { QVERIFY(state->isLoaded()); }();
            profileSend(send, state);
            break;
        }
        }
        return send;
    }

private slots:
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_model = std::make_unique<AppModel>();
    }

    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(CommunityAssistant::instance().isIdle());
        m_model.reset();
        m_backend.reset();
    }

    void failedSendSaysSoAndKeepsTheText_data()
    {
        QTest::addColumn<SendKind>("kind");
        QTest::addColumn<Failure>("failure");
        const QList<std::pair<const char *, SendKind>> sends{
            {"chat message", SendKind::ChatMessage}, {"note from the chat", SendKind::ChatNote},
            {"doctor's message", SendKind::DoctorMessage}, {"note edit", SendKind::NoteEdit},
            {"comment", SendKind::Comment}, {"post", SendKind::Post}, {"post edit", SendKind::PostEdit},
            {"health profile", SendKind::HealthProfile}, {"two-step profile", SendKind::TwoStepProfile},
            {"bookmark of a common issue", SendKind::Bookmark},
        };
        for (const auto &[name, kind] : sends) {
            QTest::addRow("%s, 500", name) << kind << Failure::ServerError;
            QTest::addRow("%s, closed connection", name) << kind << Failure::Closed;
            QTest::addRow("%s, no answer", name) << kind << Failure::NoAnswer;
            QTest::addRow("%s, refused", name) << kind << Failure::Refused;
            QTest::addRow("%s, refused without a message", name) << kind << Failure::RefusedWithoutMessage;
            QTest::addRow("%s, no envelope", name) << kind << Failure::NoEnvelope;
        }
    }

    void failedSendSaysSoAndKeepsTheText()
    {
        QFETCH(SendKind, kind);
        QFETCH(Failure, failure);
        Send send = prepare(kind);
        if (QTest::currentTestFailed())
            return;
        const QStringList typed = send.typed();
        QString expected;
        if (failure == Failure::ServerError) {
            backend().setOverride("POST", send.path, {500, "Internal Server Error", "text/plain"});
            expected = QStringLiteral("Error During Communication: Error occured while Communication with Server "
                                      "with StatusCode : 500");
        } else if (failure == Failure::Closed) {
            // The request went out whole: the server may have done it.
            backend().setOverride("POST", send.path, {200, R"({"meta":{"code":1}})", "application/json", 0, true});
            expected = FailureMessage::noAnswer();
        } else if (failure == Failure::Refused) {
            backend().setOverride("POST", send.path, {200, R"({"meta":{"code":0,"message":"Service busy"}})", "application/json"});
            expected = QStringLiteral("Service busy");
        } else if (failure == Failure::RefusedWithoutMessage) {
            backend().setOverride("POST", send.path, {200, R"({"meta":{"code":0}})", "application/json"});
            expected = FailureMessage::somethingWentWrong;
        } else if (failure == Failure::NoEnvelope) {
            backend().setOverride("POST", send.path, {200, R"({"data":null})", "application/json"});
            expected = FailureMessage::somethingWentWrong;
        } else {
            backend().setOverride("POST", send.path, hungAnswer(backend().port(), {200, R"({"meta":{"code":1}})"}));
            expected = FailureMessage::noAnswer();
        }
        // A send without an answer (none in time, or its connection closed
        // after the request went out) may have arrived all the same: the
        // alert says so (a chat message in words of its own), never that it
        // failed, and what shows what it changes (the conversation, the
        // notes, the feed, the profile) is asked for again.
        const bool mayHaveArrived = failure == Failure::NoAnswer || failure == Failure::Closed;
        const bool message = kind == SendKind::ChatMessage || kind == SendKind::DoctorMessage;
        if (mayHaveArrived && message)
            expected = ChatTexts::mayHaveArrived();
        else if (mayHaveArrived)
            expected = RequestFailure::mayHaveArrived;
        // The page's own loads are over before what shows the send is counted.
        QTRY_VERIFY(!requestsInFlight());
        const size_t shownBefore = send.shownBy.empty() ? 0 : backend().requestsTo(send.shownBy).size();
        QSignalSpy alerts(send.state.get(), SIGNAL(alertRequested(QString)));
        QVERIFY(alerts.isValid());

        // What shows the send is loaded again before the send can be made
        // again: its answer held, the send stays busy.
        const bool reloads = mayHaveArrived && send.busyUntilShown;
        if (reloads) {
            backend().setDelay("GET", send.shownBy, 60000);
            backend().setDelay("POST", send.shownBy, 60000);
        }

        send.press();
        if (reloads) {
            QTRY_COMPARE(backend().requestsTo(send.shownBy).size(), shownBefore + 1);
            QVERIFY(send.busy());
            backend().setDelay("GET", send.shownBy, 0);
            backend().setDelay("POST", send.shownBy, 0);
            backend().releaseDelayed();
        }
        QTRY_COMPARE(alerts.size(), 1);
        QTRY_VERIFY(!send.busy());
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().first().toString(), expected);
        if (!send.shownBy.empty()) {
            if (mayHaveArrived)
                QTRY_COMPARE(backend().requestsTo(send.shownBy).size(), shownBefore + 1);
            else
                QCOMPARE(backend().requestsTo(send.shownBy).size(), shownBefore);
        }
        QCOMPARE(send.typed(), typed);
        // A note's edit the server refuses stays in the open dialog under
        // the server's word, read-only until "Edit" again; every other send
        // is ready to be sent again as it was.
        const bool refused = failure == Failure::Refused || failure == Failure::RefusedWithoutMessage;
        if (!(kind == SendKind::NoteEdit && refused))
            QVERIFY(send.editing());
        QCOMPARE(backend().requestsTo(send.path).size(), size_t(1));
    }

    // A hug (on a post or a comment) or a delete the server did although
    // its answer was lost (the connection closed after the server stored
    // it), or did before (it refuses the repeat: "You have hugged this post
    // already.", "Post not found"): what shows it is asked for again before
    // the button takes a tap again, and shows what the server has (hugged,
    // gone) instead of a failure. Only the lost answer is said, in the
    // sentence of a send that may have arrived.
    void doneSendShowsAsDone_data()
    {
        QTest::addColumn<DoneKind>("kind");
        QTest::addColumn<bool>("answerLost");
        const QList<std::pair<const char *, DoneKind>> kinds{
            {"hug", DoneKind::Hug}, {"comment's hug", DoneKind::CommentHug}, {"delete", DoneKind::Delete}};
        for (const auto &[name, kind] : kinds) {
            QTest::addRow("%s, cut after the server stored it", name) << kind << true;
            QTest::addRow("%s, refused as done already", name) << kind << false;
        }
    }

    void doneSendShowsAsDone()
    {
        QFETCH(DoneKind, kind);
        QFETCH(bool, answerLost);
        using SendOf = ExplorCommunityPageState::Send;
        const FakeUser demo = m_backend->signIn("demo");
        // Another member's post the demo user has not hugged (with another
        // member's comment not hugged either); the demo user's own.
        const auto [postId, commentId] = kind == DoneKind::Delete ? std::pair{46, 0} : toHug(demo.userId);
        QVERIFY(postId > 0);
        std::unique_ptr<ExplorCommunityPageState> state = feedWithPost(postId);
        if (QTest::currentTestFailed())
            return;
        CommunityPostState &posts = state->post();
        const ExploreCommunityListTag post = posts.tagPostList().front();
        QCOMPARE(post.isHugSelected.value_or(0), qint64(0));
        std::string path = kCommunity + "deleteexplorecommunity";
        std::string shownBy = kCommunity + "explore_community_filter_poup_User_id";
        SendOf sendOf = SendOf::Delete;
        qint64 sendId = postId;
        std::function<void()> press = [&posts, post] { posts.onclickDelete(post); };
        // Whether it shows as done.
        std::function<bool()> done = [&posts] { return posts.tagPostList().empty(); };
        if (kind == DoneKind::Hug) {
            path = kCommunity + "add_Hug_helpful_Comment";
            sendOf = SendOf::Hug;
            press = [&posts, post] { posts.onClickHugAddRemove(post); };
            done = [&posts] {
                return posts.tagPostList().size() == 1 && posts.tagPostList().front().isHugSelected.value_or(0) == 1;
            };
        } else if (kind == DoneKind::CommentHug) {
            path = kCommunity + "add_Hug_helpful_Sub_Comment";
            shownBy = kCommunity + "show_commentOfComment";
            sendOf = SendOf::CommentHug;
            sendId = commentId;
            ViewCommentOfComment comment;
            comment.conversation_comments_id = commentId;
            comment.community_con_id = postId;
            press = [&posts, comment] { posts.onClickSubHugAddRemove(comment); };
            done = [&posts, commentId = commentId] {
                for (const ViewCommentOfComment &shown : posts.commentList())
                    if (shown.conversation_comments_id == commentId)
                        return shown.isHugSelected.value_or(0) == 1;
                return false;
            };
        }
        {
            // The server does it (the send whose answer is lost, or an
            // earlier one).
            std::lock_guard lock(backend().dataMutex());
            FakeCommunity &community = backend().community();
            if (kind == DoneKind::Hug)
                QVERIFY(community.postHugs.insert({postId, demo.userId}).second);
            else if (kind == DoneKind::CommentHug)
                QVERIFY(community.commentHugs.insert({commentId, demo.userId}).second);
            else
                QCOMPARE(std::erase_if(community.posts, [postId](const FakePost &entry) { return entry.id == postId; }),
                         size_t(1));
        }
        if (answerLost)
            backend().setOverride("POST", path, {200, R"({"meta":{"code":1}})", "application/json", 0, true});
        QTRY_VERIFY(!requestsInFlight());
        const size_t shownBefore = backend().requestsTo(shownBy).size();
        QSignalSpy alerts(state.get(), &ExplorCommunityPageState::alertRequested);
        QSignalSpy menuClosed(&posts, &CommunityPostState::menuCloseRequested);

        press();
        QVERIFY(state->isSending(sendOf, sendId));
        QTRY_VERIFY(!state->isSending(sendOf, sendId));

        // Asked again before the button was free.
        QCOMPARE(backend().requestsTo(shownBy).size(), shownBefore + 1);
        QCOMPARE(alerts.size(), answerLost ? 1 : 0);
        if (answerLost)
            QCOMPARE(alerts.first().first().toString(), RequestFailure::mayHaveArrived);
        // Shown hugged (a tap now takes the hug back, never adds a second),
        // or gone as on a delete answered, its menu closed.
        QVERIFY(done());
        if (kind == DoneKind::Delete)
            QCOMPARE(menuClosed.size(), 1);
        QCOMPARE(backend().requestsTo(path).size(), size_t(1));
    }
};

QTEST_MAIN(SendFailuresTest)
#include "tst_sendfailures.moc"
