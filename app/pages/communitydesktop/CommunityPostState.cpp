/*
 * Keeps the posts and comments of the explore-community page's topic and post views and sends
 * everything a user does to them: comments, hug and helpful marks, save, unsave and delete.
 * Loading starts at openPost or openFromNotification, goes through featchtagComment into
 * appendTopicPosts, and each appended post starts featchInnerComment, whose thread answer lands in
 * m_commentList. Every await is guarded by AliveGuard, the page's view number and a generation
 * counter (posts, comments, or one post's thread), so an answer that arrives after the view or
 * list changed writes nothing. Each send first takes a RequestGate ticket from the page for its
 * kind and id, so a second tap on the same item is ignored until the first one settles.
 */
#include "pages/communitydesktop/CommunityPostState.h"

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "global/DebugConsole.h"
#include "global/Diagnostics.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "model/RequestSaveDelete.h"
#include "pages/communitydesktop/CommunityAssistant.h"
#include "pages/communitydesktop/CommunityComposerState.h"
#include "pages/communitydesktop/CommunityFeedState.h"
#include "pages/communitydesktop/CommunityRequests.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "pages/communitydesktop/PostPictureFiles.h"
#include "pages/communitydesktop/PostPictureSizes.h"
#include "platform/api/NativeToastPlugin.h"
#include "repository/CommonIssueRepository.h"
#include "repository/ExplorCommunityRepository.h"
#include "repository/LoginRepository.h"

#include <QPointer>

#include <algorithm>

// The page is the QObject parent, so the page deletes this state; m_page stays a valid reference
// for this object's whole life.
CommunityPostState::CommunityPostState(ExplorCommunityPageState &page)
    : QObject(&page)
    , m_page(page)
{
    // The post view's comment field and its emoji flag.
    postCommentControllers.push_back(std::make_unique<TextEditingController>());
    // This flag is element 0 and goes with controller 0; togglePostEmoji and sendPostComment read
    // only element 0.
    m_postEmojiShown.append(false);
}

CommunityPostState::~CommunityPostState() = default;

void CommunityPostState::redraw()
{
    m_page.redraw();
}

void CommunityPostState::toast(const QString &text)
{
    // When no toast plugin is registered, nothing is shown and no error is raised.
    if (const auto toasts = PluginRegistry::instance().get<NativeToastPlugin>())
        toasts->showToast(text);
}

// Returns true only for an answer the server accepted. A missing answer alerts the caller's
// failure text, and a refusal alerts the server's own message; for example, an empty optional
// alerts `failure` and returns false.
template <typename Answer>
bool CommunityPostState::taken(const std::optional<Answer> &answer, const QString &failure)
{
    if (!answer)
        m_page.alert(failure);
    else if (!CommunityRequests::answerSucceeded(*answer))
        m_page.alert(CommunityRequests::messageOf(*answer));
    return answer && CommunityRequests::answerSucceeded(*answer);
}

// ---- Opening and loading ----------------------------------------------------

void CommunityPostState::openPost(const ExploreCommunityList &post)
{
    // Switches the page to the post view before anything loads, so the view number that
    // featchtagComment captures belongs to this post view.
    m_page.switchView(false, false, true);
    m_postFromNotification = false;
    m_page.composer().resetPreviewHeights();
    m_page.composer().clearPickedImage();
    m_page.topic().setCurrentTag(post.tag_name.value_or(QString()));
    m_page.feed().hideSearch();
    // The list is emptied here because featchtagComment only appends, and element 0 must end up
    // being the opened post.
    m_tagPostList.clear();
    redraw();
    // A card without community_con_id asks for post "0".
    featchtagComment(QString::number(post.community_con_id.value_or(0)));
}

void CommunityPostState::openFromNotification(qint64 postId, const QString &tagName)
{
    m_page.switchView(false, false, true);
    m_postFromNotification = true;
    // This is the same preparation as openPost, but the composer's preview heights and picked
    // image are left as they are.
    m_tagPostList.clear();
    m_page.topic().setCurrentTag(tagName);
    m_page.feed().hideSearch();
    redraw();
    featchtagComment(QString::number(postId));
}

// Leaves the topic cards, the comments, the picked image and the current tag empty, so the next
// post or topic starts from nothing.
void CommunityPostState::backFromPost()
{
    m_page.switchView(true, false, false);
    m_page.topic().clearTopicCards();
    clearComments();
    m_page.composer().clearPickedImage();
    m_page.feed().hideSearch();
    m_page.topic().setCurrentTag(QString());
    redraw();
}

QCoro::Task<> CommunityPostState::featchtagComment(QString postId)
{
    // The view number and the new posts generation are captured before the await. Any later
    // openPost, topic load or view switch raises one of them, and this answer is then dropped.
    AliveGuard alive(this);
    const quint64 view = m_page.viewNumber();
    const quint64 generation = ++m_tagGeneration;
    // An earlier load error is cleared first, so the view shows loading and not a stale failure.
    m_page.setViewLoadFailure(QString());
    m_openedPostId = postId.toLongLong();
    redraw();
    const CommunityRequests::Loaded<ResponseViewTag> loaded = co_await CommunityRequests::attemptLoad(
        "The post did not load:", m_page.explorCommunityRepository().tagViewExplorCommunity(postId));
    if (!alive || view != m_page.viewNumber() || generation != m_tagGeneration)
        co_return;
    const std::optional<ResponseViewTag> &answer = loaded.answer;
    if (!answer) {
        m_page.setViewLoadFailure(loaded.failure);
        redraw();
        co_return;
    }
    // An answer that is accepted but holds no posts ends here without a redraw and without the
    // assistant's check.
    std::vector<ExploreCommunityListTag> posts =
        answer->exploreCommunityList.value_or(std::vector<ExploreCommunityListTag>());
    if (posts.empty())
        co_return;
    // Uid and id are read before the move, because appendTopicPosts consumes the vector.
    const QString uid = posts.front().community_con_uid.value_or(QString());
    const qint64 id = posts.front().community_con_id.value_or(0);
    appendTopicPosts(std::move(posts));
    // The assistant is asked about the first post of the answer, which in the post view is the
    // opened post.
    CommunityAssistant::instance().addZelquinComment(uid, id);
}

QCoro::Task<bool> CommunityPostState::reloadOpenedPost()
{
    // With no post shown, there is nothing to reload and the result is false.
    if (m_tagPostList.empty())
        co_return false;
    AliveGuard alive(this);
    const quint64 view = m_page.viewNumber();
    const std::optional<bool> kept = co_await isPostKept(m_tagPostList.front().community_con_id.value_or(0));
    // Only an explicit true counts. A load failure (nullopt), a post the server no longer has, or
    // a change of view all return false.
    co_return alive && view == m_page.viewNumber() && kept == true;
}

void CommunityPostState::appendTopicPosts(std::vector<ExploreCommunityListTag> posts)
{
    // Each new post starts its own featchInnerComment. That task is not awaited, so its two
    // comments arrive later and in any order.
    for (ExploreCommunityListTag &post : posts) {
        const qint64 id = post.community_con_id.value_or(0);
        // A page that moved up after a delete repeats posts shown already.
        if (findTagPost(id))
            continue;
        m_tagPostList.push_back(std::move(post));
        featchInnerComment(id);
        redraw();
    }
}

void CommunityPostState::clearComments()
{
    m_commentList.clear();
    m_openedThreads.clear();
    // Raising the generation makes every loadThread still on its way see a mismatch and return
    // nothing, so old threads cannot refill the emptied list.
    ++m_commentGeneration;
}

// The returned pointer points into m_tagPostList. Any push_back or erase_if on that list can
// invalidate it, so it must not be held across an await or an append.
ExploreCommunityListTag *CommunityPostState::findTagPost(qint64 postId)
{
    for (ExploreCommunityListTag &post : m_tagPostList)
        if (post.community_con_id == postId)
            return &post;
    return nullptr;
}

// The picture's natural pixel size is turned into the display size by PostPictureSizes. For any
// exception, the failure is logged and an empty list is returned.
QCoro::Task<QList<double>> CommunityPostState::getImageWithSize(QString pictureName)
{
    try {
        const QSize size = co_await PostPictureFiles::naturalSize(pictureName);
        co_return PostPictureSizes::displaySize(size.width(), size.height());
    } catch (const std::exception &error) {
        CommunityRequests::logFailure("The picture's size is unknown:", error);
    }
    co_return QList<double>();
}

// ---- Comments ----------------------------------------------------------------

QCoro::Task<std::optional<ResponseInnerComment>> CommunityPostState::loadThread(qint64 postId, quint64 thread)
{
    // Four checks guard the answer: the object is still alive, the view is the same, the comment
    // generation is unchanged (no clearComments), and the thread number still matches this post's
    // entry in m_threadGenerations. QHash::value gives 0 for a post that was never raised.
    AliveGuard alive(this);
    const quint64 view = m_page.viewNumber();
    const quint64 generation = m_commentGeneration;
    std::optional<ResponseInnerComment> answer =
        co_await CommunityRequests::attempt("The comments did not load:",
                         m_page.explorCommunityRepository().tagInnerComment(QString::number(postId)));
    if (!alive || !answer || view != m_page.viewNumber() || generation != m_commentGeneration
        || thread != m_threadGenerations.value(postId))
        co_return std::nullopt;
    // A refusal is alerted under the comments kind, and callers receive nothing, just as they do
    // for a dropped answer.
    if (!CommunityRequests::answerSucceeded(*answer)) {
        m_page.alert(CommunityRequests::messageOf(*answer), CommunityRequests::alertKind::comments);
        co_return std::nullopt;
    }
    co_return answer;
}

QCoro::Task<> CommunityPostState::featchInnerComment(qint64 postId)
{
    // The post's whole thread may have come meanwhile: it holds these two.
    const std::optional<ResponseInnerComment> answer = co_await loadThread(postId, m_threadGenerations.value(postId));
    if (!answer || !answer->view_commentOfComment)
        co_return;
    const auto &comments = *answer->view_commentOfComment;
    // Appends at most the first two comments of the answer; a thread of 5 gives 2 and a thread of
    // 1 gives 1. Nothing is removed first.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, comments.size()); ++i) {
        m_commentList.push_back(comments[i]);
        redraw();
    }
}

QCoro::Task<> CommunityPostState::featchInnerCommentMore(qint64 postId, qint64 commentCount)
{
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("Comment count:") << commentCount;
    // The whole thread replaces this post's comments only: the other posts'
    // cards keep theirs, and an older answer for this post is dropped.
    const std::optional<ResponseInnerComment> answer = co_await loadThread(postId, ++m_threadGenerations[postId]);
    if (!answer)
        co_return;
    // Only this post's comments are removed; comments of other posts keep their order in the list.
    std::erase_if(m_commentList, [postId](const ViewCommentOfComment &comment) {
        return comment.community_con_id.value_or(0) == postId;
    });
    qint64 loaded = 0;
    for (ViewCommentOfComment comment : answer->view_commentOfComment.value_or(std::vector<ViewCommentOfComment>())) {
        // A comment without a post id takes this post's id, so that commentsOf and the next
        // erase_if still find it.
        if (!comment.community_con_id)
            comment.community_con_id = postId;
        m_commentList.push_back(std::move(comment));
        ++loaded;
    }
    // The whole thread is the post's count from now on: the count that the
    // post came with misses the comments written since, the assistant's
    // reply that opening the post asked for among them.
    if (ExploreCommunityListTag *post = findTagPost(postId))
        post->countComment = loaded;
    redraw();
}

std::vector<ViewCommentOfComment> CommunityPostState::commentsOf(qint64 postId) const
{
    std::vector<ViewCommentOfComment> comments;
    for (const ViewCommentOfComment &comment : m_commentList)
        if (comment.community_con_id == postId)
            comments.push_back(comment);
    return comments;
}

const QString &CommunityPostState::previousCommentsText(qint64 postId) const
{
    // A post whose whole thread was asked for since the last clearComments gets the used text; any
    // other post gets the initial text.
    return m_openedThreads.contains(postId) ? usedPreviousCommentsText : initialPreviousCommentsText;
}

QCoro::Task<> CommunityPostState::showAllComments(qint64 postId, qint64 commentCount)
{
    // The post is marked before the load, so the link's text changes even when the load fails or
    // is dropped.
    m_openedThreads.insert(postId);
    redraw();
    // This function is not a coroutine and hands back the load's task itself, so the caller awaits
    // the thread load directly.
    return featchInnerCommentMore(postId, commentCount);
}

void CommunityPostState::toggleShowFullComments()
{
    m_showFullComments = !m_showFullComments;
    redraw();
}

void CommunityPostState::togglePostEmoji()
{
    // Without element 0 there is no panel flag to flip.
    if (m_postEmojiShown.isEmpty())
        return;
    m_postEmojiShown[0] = !m_postEmojiShown[0];
    redraw();
}

QCoro::Task<> CommunityPostState::onclickaddComment(QString postUid, TextEditingController *field, qint64 postId,
                                                    QString gifUrl)
{
    using Send = ExplorCommunityPageState::Send;
    // The gate is keyed by kind and post id. A second comment of the same kind on the same post is
    // refused while the first is on its way, and a GIF and text can be sent at the same time.
    RequestGate::Ticket ticket = m_page.enterSend(gifUrl.isEmpty() ? Send::Comment : Send::GifComment, postId);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    // The field may be destroyed during the awaits below; the QPointer then becomes null, so the
    // field is only touched after a null check.
    QPointer<TextEditingController> commentField(field);
    // The text is read before any await, so whatever is typed after this point is not sent.
    const QString text = commentField ? commentField->text() : QString();
    if (gifUrl.isEmpty() && text.isEmpty()) {
        m_page.alert(emptyCommentText);
        co_return;
    }
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    // With no stored user id, nothing is sent and nothing is said.
    if (!userId)
        co_return;
    const ResquestExplorCommunityHugHelp request = ResquestExplorCommunityHugHelp::comment(
        postUid, *userId, RequestTime::utcText(Clock::now()), text, gifUrl);
    // Not sent: the field keeps the text, and says so.
    QString failure;
    const std::optional<ResponseExplorCommunityHugHelp> answer = co_await CommunityRequests::attempt(
        "The comment was not sent:", m_page.explorCommunityRepository().addComment(request), &failure);
    if (!answer) {
        // A lost answer is alerted and handed, with the post id, to the page's reload only while
        // this state is still alive.
        if (alive) {
            m_page.alert(failure);
            co_await m_page.reloadAfterLostSend(failure, postId);
        }
        co_return;
    }
    // Whatever the answer, the assistant makes sure it has answered the post.
    CommunityAssistant::instance().addZelquinComment(postUid, postId);
    if (!alive)
        co_return;
    if (!CommunityRequests::answerSucceeded(*answer)) {
        m_page.alert(CommunityRequests::messageOf(*answer));
        co_return;
    }
    // A GIF leaves the typed text for the next comment.
    if (gifUrl.isEmpty() && commentField)
        commentField->clear();
    qint64 count = 0;
    if (ExploreCommunityListTag *post = findTagPost(postId)) {
        // The card's count goes up by one at once, for example from 4 to 5, and
        // featchInnerCommentMore then sets it to the number of comments actually loaded.
        post->countComment = post->countComment.value_or(0) + 1;
        count = *post->countComment;
    }
    // The gate opens before the thread reload, so another comment on this post can be sent while
    // the thread is still loading.
    ticket.release();
    redraw();
    co_await featchInnerCommentMore(postId, count);
}

QCoro::Task<> CommunityPostState::sendPostComment(QString gifUrl)
{
    // With no opened post or no field, this returns a task that has already finished, so callers
    // can always await the result.
    if (m_tagPostList.empty() || postCommentControllers.empty())
        return []() -> QCoro::Task<> { co_return; }();
    // Sending text closes the emoji panel; picking a GIF leaves it as it is.
    if (gifUrl.isEmpty() && !m_postEmojiShown.isEmpty())
        m_postEmojiShown[0] = false;
    redraw();
    // The reference is used only to build the arguments: uid, id and url are copied or moved into
    // onclickaddComment before anything can change the list.
    const ExploreCommunityListTag &post = m_tagPostList.front();
    return onclickaddComment(post.community_con_uid.value_or(QString()), postCommentControllers.front().get(),
                             post.community_con_id.value_or(0), std::move(gifUrl));
}

void CommunityPostState::onEmojiSelected(const QString &emoji, TextEditingController &field)
{
    qCDebug(lcContent).noquote() << QStringLiteral("_onEmojiSelected: ") + emoji;
    // The emoji is always appended at the end of the text, whatever the field's cursor position
    // is.
    field.setText(field.text() + emoji);
    redraw();
}

QCoro::Task<> CommunityPostState::showAuthorProfile(qint64 userId)
{
    AliveGuard alive(this);
    const std::optional<ResponseGetUser> answer =
        co_await CommunityRequests::attempt("The profile did not load:", m_page.loginRepository().getuser(QString::number(userId)));
    // The dialog is requested only for an accepted answer that carries a profile. Failures and
    // refusals are silent.
    if (alive && answer && CommunityRequests::answerSucceeded(*answer) && answer->userprofile)
        emit profileDialogRequested(*answer->userprofile);
}

// ---- Marks and the post menu ---------------------------------------------------

bool CommunityPostState::isReactionPending(const ExploreCommunityListTag &post) const
{
    using Send = ExplorCommunityPageState::Send;
    const qint64 id = post.community_con_id.value_or(0);
    // A post counts as pending while either of its two marks is on its way, so both buttons can be
    // shown as busy together.
    return m_page.isSending(Send::Hug, id) || m_page.isSending(Send::Helpful, id);
}

bool CommunityPostState::isReactionPending(const ViewCommentOfComment &comment) const
{
    using Send = ExplorCommunityPageState::Send;
    const qint64 id = comment.conversation_comments_id.value_or(0);
    return m_page.isSending(Send::CommentHug, id) || m_page.isSending(Send::CommentHelpful, id);
}

QCoro::Task<> CommunityPostState::onClickHugAddRemove(ExploreCommunityListTag post)
{
    return reactOnPost(std::move(post), Reaction::Hug);
}

QCoro::Task<> CommunityPostState::onClickHelpAddRemove(ExploreCommunityListTag post)
{
    return reactOnPost(std::move(post), Reaction::Helpful);
}

QCoro::Task<> CommunityPostState::onClickSubHugAddRemove(ViewCommentOfComment comment)
{
    return reactOnComment(std::move(comment), Reaction::Hug);
}

QCoro::Task<> CommunityPostState::onClickSubHelpAddRemove(ViewCommentOfComment comment)
{
    return reactOnComment(std::move(comment), Reaction::Helpful);
}

// `kind` and `id` key the gate. A later tap on the same item returns at once, and the ticket is
// held until the reload below has run.
template <typename Answer>
QCoro::Task<> CommunityPostState::sendMark(ExplorCommunityPageState::Send kind, qint64 id,
                                           std::function<bool(const QString &)> refuse,
                                           std::function<QCoro::Task<Answer>(qint64)> send, std::function<void()> apply,
                                           std::function<QCoro::Task<bool>()> reloadStands)
{
    // A second tap while the first mark is on its way would count twice.
    RequestGate::Ticket ticket = m_page.enterSend(kind, id);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    // Two reads are needed: the text id for `refuse`, which compares it with the author, and the
    // numeric id for the request.
    const std::optional<QString> storedId = co_await LocalStorageService::getUserId();
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    if (!storedId || !userId || refuse(*storedId))
        co_return;
    Attempt<Answer> sent = co_await Attempt<Answer>::of("The mark was not sent:", send(*userId));
    if (!alive)
        co_return;
    // On acceptance, the local flag and counter change without any reload.
    if (sent && CommunityRequests::answerSucceeded(*sent)) {
        apply();
        redraw();
        co_return;
    }
    // A send whose answer was lost may have been taken, and a refusal may
    // say it was taken before (an earlier send whose answer was lost, or
    // another device): the marks are read again from the server before
    // the button takes a tap again. A refusal of a mark that now stands
    // was done; any other says why.
    bool stands = false;
    // Marks are reloaded only for a refusal or a lost answer. A failure with a known cause, for
    // example an error before sending, skips the reload and leaves `stands` false.
    if (sent || sent.failure.answerLost) {
        stands = co_await reloadStands();
        if (!alive)
            co_return;
    }
    // The ticket is released only after the reload, so taps stay blocked until the marks shown
    // match the server.
    ticket.release();
    if (!sent)
        m_page.alert(sent.failure.text, CommunityRequests::alertKind::marks); // the mark as the server has it
    else if (!stands)
        m_page.alert(CommunityRequests::messageOf(*sent), CommunityRequests::alertKind::marks);
    redraw();
}

QCoro::Task<> CommunityPostState::reactOnPost(ExploreCommunityListTag post, Reaction reaction)
{
    using Send = ExplorCommunityPageState::Send;
    const bool hug = reaction == Reaction::Hug;
    const qint64 postId = post.community_con_id.value_or(0);
    // `given` is read from the post copy that was tapped, which decides whether an add or a remove
    // is sent. Server flags are 0 or 1, and a missing flag counts as 0.
    const bool given = (hug ? post.isHugSelected : post.isHelpSelected).value_or(0) != 0;
    const QString uid = post.community_con_uid.value_or(QString());
    // One's own post is not hugged; nothing is said.
    auto refuse = [hug, author = post.user_id.value_or(0)](const QString &storedId) {
        return hug && QString::number(author) == storedId;
    };
    auto send = [this, hug, given, uid](qint64 userId) -> QCoro::Task<ResponseExplorCommunityHugHelp> {
        ExplorCommunityRepository &repository = m_page.explorCommunityRepository();
        // An add carries the time of the tap, while a remove carries only the uid and the user id.
        if (!given)
            return repository.helpandhugaddremove(
                ResquestExplorCommunityHugHelp::mark(uid, userId, RequestTime::utcText(Clock::now()), hug));
        RequestRemoveHelp request;
        request.community_con_uid = uid;
        request.user_id = userId;
        if (hug)
            return repository.hugMainRemove(request);
        return repository.helpMainRemove(request);
    };
    auto apply = [this, hug, given, postId] {
        if (ExploreCommunityListTag *shown = findTagPost(postId)) {
            std::optional<qint64> &flag = hug ? shown->isHugSelected : shown->isHelpSelected;
            std::optional<qint64> &counter = hug ? shown->hug : shown->helpful;
            flag = given ? 0 : 1;
            // The counter never goes below zero. For example, removing a hug at 3 gives flag 0 and
            // count 2, and removing at 0 stays at 0.
            counter = std::max<qint64>(0, counter.value_or(0) + (given ? -1 : 1));
        }
    };
    // The shown posts again, the mark standing when the post has it as asked.
    auto reloadStands = [this, hug, given, postId]() -> QCoro::Task<bool> {
        AliveGuard alive(this);
        co_await m_page.reloadShownPosts();
        if (!alive)
            co_return false;
        const ExploreCommunityListTag *shown = findTagPost(postId);
        co_return shown && ((hug ? shown->isHugSelected : shown->isHelpSelected).value_or(0) != 0) != given;
    };
    return sendMark<ResponseExplorCommunityHugHelp>(hug ? Send::Hug : Send::Helpful, postId, refuse, send, apply,
                                                    reloadStands);
}

QCoro::Task<> CommunityPostState::reactOnComment(ViewCommentOfComment comment, Reaction reaction)
{
    using Send = ExplorCommunityPageState::Send;
    const bool hug = reaction == Reaction::Hug;
    const qint64 commentId = comment.conversation_comments_id.value_or(0);
    const bool given = (hug ? comment.isHugSelected : comment.isHelpSelected).value_or(0) != 0;
    // One's own comment is not hugged: a toast says so.
    auto refuse = [this, hug, author = comment.user_id.value_or(0)](const QString &storedId) {
        const bool own = hug && QString::number(author) == storedId;
        if (own)
            toast(ownCommentHugText);
        return own;
    };
    auto send = [this, hug, given, commentId](qint64 userId) -> QCoro::Task<ResponseHugHelpInnerComment> {
        ExplorCommunityRepository &repository = m_page.explorCommunityRepository();
        if (!given) {
            RequestHugHelpInnerComment request;
            request.conversation_comments_id = commentId;
            request.user_id = userId;
            // The adding user is both user_id and created_by, and exactly one of the hug and
            // helpful flags is set.
            request.created_by = userId;
            request.is_activity_hug = hug;
            request.is_activity_helpful = !hug;
            request.created_date = RequestTime::utcText(Clock::now());
            return repository.hughelpAddInnerCommet(request);
        }
        RequestInnerCommentHug request;
        request.conversation_comments_id = commentId;
        request.user_id = userId;
        if (hug)
            return repository.hugSubRemove(request);
        return repository.helpSubRemove(request);
    };
    auto apply = [this, hug, given, commentId] {
        // Every copy of the comment in the list is updated, whichever post it sits under.
        for (ViewCommentOfComment &shown : m_commentList) {
            if (shown.conversation_comments_id != commentId)
                continue;
            std::optional<qint64> &flag = hug ? shown.isHugSelected : shown.isHelpSelected;
            std::optional<qint64> &counter = hug ? shown.hugCount : shown.helpfulCount;
            flag = given ? 0 : 1;
            counter = std::max<qint64>(0, counter.value_or(0) + (given ? -1 : 1));
        }
    };
    // The post's thread again, the mark standing when the comment has it as
    // asked.
    auto reloadStands = [this, hug, given, commentId, postId = comment.community_con_id.value_or(0)]() -> QCoro::Task<bool> {
        AliveGuard alive(this);
        // The whole thread of the comment's post is reloaded, which replaces that post's comments
        // and raises its thread number. A comment without a post id reloads post 0.
        co_await featchInnerCommentMore(postId, 0);
        if (!alive)
            co_return false;
        for (const ViewCommentOfComment &shown : m_commentList)
            if (shown.conversation_comments_id == commentId)
                co_return ((hug ? shown.isHugSelected : shown.isHelpSelected).value_or(0) != 0) != given;
        // A comment missing from the reloaded thread counts as not standing, so the refusal is
        // alerted.
        co_return false;
    };
    return sendMark<ResponseHugHelpInnerComment>(hug ? Send::CommentHug : Send::CommentHelpful, commentId, refuse,
                                                 send, apply, reloadStands);
}

QCoro::Task<> CommunityPostState::onClickSave(ExploreCommunityListTag post)
{
    const qint64 postId = post.community_con_id.value_or(0);
    // Both save and unsave share the Save gate for this post id, so neither can run while the
    // other is on its way.
    return sendSaveMark<ResponseSave>(postId, "The post was not saved:",
                                      [postId](qint64 userId) -> QCoro::Task<ResponseSave> {
                                          // The repository lives as long as its request.
                                          CommonIssueRepository repository;
                                          co_return co_await repository.saveCommonIssue(
                                              RequestCommonIssue::forPost(postId, userId));
                                      });
}

QCoro::Task<> CommunityPostState::deleteSaveData(ExploreCommunityListTag post)
{
    return sendSaveMark<ResponseSaveDelete>(
        post.community_con_id.value_or(0), "The post was not unsaved:",
        [this, saveId = post.commonissuesSaveId.value_or(0)](qint64 userId) {
            const RequestSaveDelete request(Json(saveId), userId);
            // The request body is written to the debug console before it is sent.
            qCDebug(lcDebugConsole).noquote() << JsonModel::toQString(request.toJson());
            return m_page.loginRepository().saveDelete(request);
        });
}

template <typename Answer>
QCoro::Task<> CommunityPostState::sendSaveMark(qint64 postId, const char *what,
                                               std::function<QCoro::Task<Answer>(qint64)> send)
{
    // The const ticket is held to the end, including the posts reload, so the save entry stays
    // blocked until the posts shown are current.
    const RequestGate::Ticket ticket = m_page.enterSend(ExplorCommunityPageState::Send::Save, postId);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    if (!userId)
        co_return;
    QString failure;
    const std::optional<Answer> answer = co_await CommunityRequests::attempt(what, send(*userId), &failure);
    // taken() has already alerted any failure or refusal, so the function only returns here.
    if (!alive || !taken(answer, failure))
        co_return;
    // The menu is closed only after the posts were reloaded, and only while this state still
    // lives.
    co_await m_page.reloadShownPosts();
    if (alive)
        emit menuCloseRequested();
}

QCoro::Task<> CommunityPostState::onclickDelete(ExploreCommunityListTag post)
{
    // The gate is keyed by the post id, so a second delete of the same post is ignored while the
    // first is on its way or being checked.
    const RequestGate::Ticket ticket =
        m_page.enterSend(ExplorCommunityPageState::Send::Delete, post.community_con_id.value_or(0));
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    if (!userId)
        co_return;
    RequestDeleteExplorCommunity request;
    request.community_con_id = post.community_con_id;
    request.deleted_date = RequestTime::utcText(Clock::now());
    request.deleted_by = *userId;
    const qint64 postId = post.community_con_id.value_or(0);
    Attempt<RespnseDeleteExplorCommunity> sent = co_await Attempt<RespnseDeleteExplorCommunity>::of(
        "The post was not deleted:", m_page.explorCommunityRepository().explorcommunityDelete(request));
    if (!alive)
        co_return;
    // By default the tapped post is removed, but an accepted answer that names a post id removes
    // that post.
    qint64 removed = postId;
    if (sent && CommunityRequests::answerSucceeded(*sent)) {
        if (sent->exploreCommunity && sent->exploreCommunity->community_con_id)
            removed = *sent->exploreCommunity->community_con_id;
    } else {
        // A send whose answer was lost may have deleted the post, and a
        // refusal may come from a post deleted before (an earlier send
        // whose answer was lost): the server is asked for the post before
        // the menu takes a tap again. A post it no longer has was deleted.
        std::optional<bool> kept;
        // Only a refusal or a lost answer is checked against the server. Another failure leaves
        // `kept` empty and ends below after its alert.
        if (sent || sent.failure.answerLost) {
            kept = co_await isPostKept(postId);
            if (!alive)
                co_return;
        }
        if (!sent)
            m_page.alert(sent.failure.text); // the post stays while the server has it
        // The post is treated as deleted only when the server confirms it no longer has it. An
        // unknown result (nullopt) or a kept post ends here and the shown lists stay unchanged.
        if (kept != false) {
            if (sent)
                m_page.alert(CommunityRequests::messageOf(*sent));
            co_return;
        }
    }
    // erase_if returns how many posts left the topic list, and that count is passed on to the
    // topic view only when the page is in the tag view.
    const int fromTopic = int(std::erase_if(m_tagPostList, [removed](const ExploreCommunityListTag &shown) {
        return shown.community_con_id == removed;
    }));
    if (m_page.isTagView())
        m_page.topic().postsRemoved(fromTopic);
    // The feed, shown again on the way back, no longer offers the post.
    m_page.feed().removePost(removed);
    redraw();
    emit menuCloseRequested();
}

QCoro::Task<std::optional<bool>> CommunityPostState::isPostKept(qint64 postId)
{
    AliveGuard alive(this);
    const quint64 view = m_page.viewNumber();
    // The view number is captured before the await, so the shown copy is overwritten only when the
    // answer comes back to the same view.
    const std::optional<ResponseViewTag> answer =
        co_await CommunityRequests::attempt("The post did not reload:",
                                            m_page.explorCommunityRepository().tagViewExplorCommunity(QString::number(postId)));
    // A failure or a refusal gives nullopt, which callers must not read as the post being gone.
    if (!alive || !answer || !CommunityRequests::answerSucceeded(*answer))
        co_return std::nullopt;
    const std::vector<ExploreCommunityListTag> posts =
        answer->exploreCommunityList.value_or(std::vector<ExploreCommunityListTag>());
    const auto kept = std::find_if(posts.begin(), posts.end(), [postId](const ExploreCommunityListTag &post) {
        return post.community_con_id == postId;
    });
    // An accepted answer that does not contain the post means the server no longer has it.
    if (kept == posts.end())
        co_return false;
    // The copy shown in the same view takes what the server has.
    ExploreCommunityListTag *shown = view == m_page.viewNumber() ? findTagPost(postId) : nullptr;
    if (shown) {
        *shown = *kept;
        redraw();
    }
    co_return true;
}

QCoro::Task<std::optional<QString>> CommunityPostState::getFileFromNetworkImage(QString address)
{
    AliveGuard alive(this);
    const PostPictureFiles::SaveOutcome outcome =
        co_await PostPictureFiles::saveFromNetwork(address, m_page.dialogParent());
    // A save message is alerted only while this state lives, but the saved path is returned either
    // way and may be empty when nothing was written.
    if (alive && !outcome.message.isEmpty())
        m_page.alert(outcome.message);
    co_return outcome.savedPath;
}
