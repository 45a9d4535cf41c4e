/*
 * Backs a post's edit dialog: openDialogEdit copies the post and fills the two text controllers,
 * closeEditDialog drops the copy, and onEditClick sends the edited texts with the rest of the
 * copied post's fields. The dialog counts as open exactly while m_editPost holds a post, and
 * editDialogChanged reports each opening and closing. A successful edit replaces the matching
 * shown post and closes the dialog.
 */
#include "pages/communitydesktop/CommunityEditState.h"

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/CommunityRequests.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "repository/ExplorCommunityRepository.h"

CommunityEditState::CommunityEditState(ExplorCommunityPageState &page)
    : QObject(&page)
    , m_page(page)
{
}

void CommunityEditState::openDialogEdit(const ExploreCommunityListTag &post)
{
    // Opening while already open replaces the post and texts and emits true again.
    m_editPost = post;
    editTitleController.setText(post.community_con_title.value_or(QString()));
    editContentController.setText(post.community_con_content.value_or(QString()));
    emit editDialogChanged(true);
    m_page.redraw();
}

void CommunityEditState::closeEditDialog()
{
    // Closing with no dialog open emits nothing and skips the redraw.
    if (!m_editPost)
        return;
    m_editPost.reset();
    emit editDialogChanged(false);
    m_page.redraw();
}

QCoro::Task<> CommunityEditState::onEditClick()
{
    if (!m_editPost)
        co_return;
    const RequestGate::Ticket ticket = m_page.enterSend(ExplorCommunityPageState::Send::Edit);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    // The post and texts are copied before the await, so the request carries what the dialog held
    // at the click even if it changes or closes meanwhile.
    const ExploreCommunityListTag post = *m_editPost;
    const QString title = editTitleController.text();
    const QString content = editContentController.text();
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    if (!userId)
        co_return;
    RequestEditExploreCommunity request;
    // Every field except the texts, the user fields and the update date goes back unchanged from
    // the copied post.
    request.community_con_id = post.community_con_id;
    request.community_con_uid = post.community_con_uid;
    request.tag_name = post.tag_name;
    request.helpful = post.helpful;
    request.hug = post.hug;
    request.stage_name = post.stage_name;
    request.photo_url = post.photo_url;
    request.name = post.name;
    request.rowNum = post.rowNum;
    request.tag_id = post.tag_id;
    request.countComment = post.countComment;
    request.user_id = *userId;
    request.updated_by = *userId;
    request.community_con_title = title;
    request.community_con_content = content;
    // The post keeps the date it was made; only the update is dated now.
    request.community_con_date = post.community_con_date;
    request.updated_date = RequestTime::utcText(Clock::now());
    // Not sent: the dialog stays with the edited texts, and says so.
    QString failure;
    const std::optional<RespnseDeleteExplorCommunity> answer = co_await CommunityRequests::attempt(
        "The edit was not sent:", m_page.explorCommunityRepository().explorcommunityEdit(request), &failure);
    // A lost send alerts and reloads only while this state lives; the dialog stays open with the
    // edited texts.
    if (alive && !answer) {
        m_page.alert(failure);
        co_await m_page.reloadAfterLostSend(failure);
    }
    if (!alive || !answer)
        co_return;
    // A refused edit says so too: the dialog stays open with the edited texts.
    if (!CommunityRequests::answerSucceeded(*answer)) {
        m_page.alert(CommunityRequests::messageOf(*answer));
        co_return;
    }
    // The answer's post replaces the shown one with the same id; a missing id searches for 0, and
    // when nothing matches, nothing is replaced.
    if (answer->exploreCommunity) {
        if (ExploreCommunityListTag *shown =
                m_page.post().findTagPost(answer->exploreCommunity->community_con_id.value_or(0)))
            *shown = *answer->exploreCommunity;
    }
    // The dialog closes only if it still shows the edited post; a dialog opened for another post
    // meanwhile stays open.
    if (m_editPost && m_editPost->community_con_id == post.community_con_id)
        closeEditDialog();
    m_page.redraw();
}
