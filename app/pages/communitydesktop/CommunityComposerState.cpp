/*
 * Backs the explore-community page's feed composer and topic composer: which prompt or composer is
 * shown, the texts in their controllers, the feed composer's topic, and a picked picture with its
 * preview sizes. Opening and cancelling flip a pair of visibility flags and ask the owning page to
 * redraw. pickFiles checks a chosen file and sets the preview. The two "Done" handlers both run
 * addPost, which uploads that picture first when there is one, then sends the post and resets the
 * composer that sent it. Every redraw, alert and reload goes through the page.
 */
#include "pages/communitydesktop/CommunityComposerState.h"

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "global/DebugConsole.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "global/TimeUuid.h"
#include "pages/communitydesktop/CommunityAssistant.h"
#include "pages/communitydesktop/CommunityFeedState.h"
#include "pages/communitydesktop/CommunityRequests.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/PostPictureFiles.h"
#include "pages/communitydesktop/PostPictureSizes.h"
#include "platform/FileDialogs.h"
#include "repository/ExplorCommunityRepository.h"
#include "repository/LoginRepository.h"

// The page is the QObject parent, so this state is deleted with it; m_page is a reference and
// relies on the page outliving it.
CommunityComposerState::CommunityComposerState(ExplorCommunityPageState &page)
    : QObject(&page)
    , m_page(page)
{
}

void CommunityComposerState::openComposer()
{
    m_showStartField = false;
    m_showComposer = true;
    m_page.redraw();
}

void CommunityComposerState::cancelComposer()
{
    m_showStartField = true;
    m_showComposer = false;
    // Cancelling drops the picked picture and the preview heights, so the next opening starts
    // without them.
    resetPreviewHeights();
    clearPickedImage();
    titleController.clear();
    contentController.clear();
    m_page.redraw();
}

void CommunityComposerState::openTagComposer()
{
    m_showTagStartField = false;
    m_showTagComposer = true;
    m_page.redraw();
}

void CommunityComposerState::cancelTagComposer()
{
    m_showTagStartField = true;
    m_showTagComposer = false;
    tagTitleController.clear();
    tagContentController.clear();
    m_page.redraw();
}

// Unlike cancelTagComposer, this keeps the topic composer's texts and does not redraw; the caller
// must redraw.
void CommunityComposerState::closeTagComposer()
{
    m_showTagComposer = false;
    m_showTagStartField = true;
}

void CommunityComposerState::setSelectedTag(const TagList &tag)
{
    m_selectedTag = tag;
    m_page.redraw();
}

// For example, with no chosen topic and loaded topics [A, B] the result is A; with topics unloaded
// or empty it is nullopt, and a feed post then sends nothing.
std::optional<TagList> CommunityComposerState::composerTag() const
{
    if (m_selectedTag)
        return m_selectedTag;
    const std::optional<std::vector<TagList>> &tags = m_page.feed().allTags();
    if (tags && !tags->empty())
        return tags->front();
    return std::nullopt;
}

void CommunityComposerState::clearPickedImage()
{
    m_pickedImage.reset();
}

void CommunityComposerState::resetPreviewHeights()
{
    m_maxheight = PostPictureSizes::defaultMaxHeight;
    m_maxheightView = PostPictureSizes::defaultMaxHeight;
}

QCoro::Task<> CommunityComposerState::onClickAddExplorCommunity()
{
    return addPost(false);
}

QCoro::Task<> CommunityComposerState::onClickAddExplorCommunityTag()
{
    return addPost(true);
}

QCoro::Task<> CommunityComposerState::addPost(bool fromTopic)
{
    using Send = ExplorCommunityPageState::Send;
    // An empty ticket means the page refuses this send now, so the click does nothing; a held
    // ticket lasts until it is released after a successful post or the task ends.
    RequestGate::Ticket ticket = m_page.enterSend(fromTopic ? Send::TopicPost : Send::Post);
    if (!ticket)
        co_return;
    // Each co_await below can outlive this object, so members are touched after an await only once
    // alive is checked.
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    // Taken before the picture upload awaits, so a slow upload does not move the post's date.
    const QDateTime now = Clock::now();
    TextEditingController &title = fromTopic ? tagTitleController : titleController;
    TextEditingController &content = fromTopic ? tagContentController : contentController;
    // Missing text alerts and returns, leaving the composer open with what was typed.
    if (title.text().isEmpty()) {
        m_page.alert(titleRequiredText);
        co_return;
    }
    if (content.text().isEmpty()) {
        m_page.alert(contentRequiredText);
        co_return;
    }
    if (!userId)
        co_return;
    // A topic post goes to the topic page's current tag; a feed post goes to composerTag, where a
    // topic without a name gives an empty topic.
    QString topic;
    if (fromTopic) {
        topic = m_page.topic().currentTag();
    } else if (const std::optional<TagList> tag = composerTag()) {
        topic = tag->tag_name.value_or(QString());
    } else {
        co_return; // no topic is loaded
    }

    // Not sent: the composer keeps its texts and the picture, and says so.
    QString failure;
    QString pictureName;
    // The picture goes up through EditProfile, and the photo_url in its answer becomes the post's
    // picture name; a failed upload, a refused answer or an empty photo_url alerts and sends no
    // post.
    if (m_pickedImage) {
        const std::optional<ResponseGetUser> upload = co_await CommunityRequests::attempt(
            "The picture was not uploaded:", m_page.loginRepository().EditProfile(*m_pickedImage), &failure);
        if (!alive)
            co_return;
        if (!upload) {
            m_page.alert(failure);
            co_return;
        }
        const bool stored = CommunityRequests::answerSucceeded(*upload) && upload->userprofile && upload->userprofile->photo_url
            && !upload->userprofile->photo_url->isEmpty();
        if (!stored) {
            m_page.alert(CommunityRequests::messageOf(*upload));
            co_return;
        }
        pictureName = *upload->userprofile->photo_url;
    }

    RequestaddExplorCommunity request;
    request.user_id = *userId;
    request.created_by = *userId;
    request.community_con_date = RequestTime::utcText(now);
    request.created_date = request.community_con_date;
    // The same uid is handed to the assistant below once the post succeeds.
    request.community_con_uid = TimeUuid::generate();
    request.community_con_title = title.text();
    request.community_con_content = content.text();
    request.community_con_img_post = pictureName;
    request.tag_name = topic;
    const std::optional<ResponseExplorCommunity> answer = co_await CommunityRequests::attempt(
        "The post was not sent:", m_page.explorCommunityRepository().addCommentExplorCommunity(request), &failure);
    // attempt fills failure; the alert and the reload run only while this state lives, and the
    // composer keeps its texts and picture.
    if (!answer) {
        if (alive) {
            m_page.alert(failure);
            co_await m_page.reloadAfterLostSend(failure);
        }
        co_return;
    }
    // This runs before the alive check, so the assistant hears of a successful post even if the
    // composer has been destroyed meanwhile.
    if (CommunityRequests::answerSucceeded(*answer))
        CommunityAssistant::instance().addZelquinDirect(*request.community_con_uid, *request.community_con_content);
    if (!alive)
        co_return;
    if (!CommunityRequests::answerSucceeded(*answer)) {
        m_page.alert(CommunityRequests::messageOf(*answer));
        co_return;
    }
    // The composer closes: the reload below is no send of its own.
    ticket.release();
    // The picture went with this post; the next post starts without one.
    clearPickedImage();
    // The preview's width and height go back to zero along with the heights.
    m_widthNew = 0.0;
    m_heightNew = 0.0;
    resetPreviewHeights();
    // The topic composer also clears its collapsed prompt and reloads the shown posts; the feed
    // composer restarts paging at page 1, so the fetch returns the first page.
    if (fromTopic) {
        m_showTagStartField = true;
        m_showTagComposer = false;
        tagConversationController.clear();
        tagTitleController.clear();
        tagContentController.clear();
        m_page.redraw();
        co_await m_page.reloadShownPosts();
    } else {
        contentController.clear();
        titleController.clear();
        m_showStartField = true;
        m_showComposer = false;
        m_page.feed().restartPaging();
        m_page.redraw();
        co_await m_page.feed().fetchData();
    }
}

QCoro::Task<> CommunityComposerState::pickFiles()
{
    // The earlier path leaves the preview before the dialog opens.
    AliveGuard alive(this);
    if (alive) {
        m_pickedPaths.reset();
        m_page.redraw();
    }
    std::optional<QString> path;
    // A dialog that throws is only logged; the task ends with no alert.
    try {
        path = co_await FileDialogs::instance().openFile(m_page.dialogParent(), QString(), QString(), QString());
    } catch (const std::exception &error) {
        CommunityRequests::logFailure("Unsupported operation", error);
        co_return;
    }
    // A null path means the dialog was dismissed without a choice.
    if (!path || !alive)
        co_return;
    m_pickedPaths = QStringList{*path};
    m_page.redraw();
    const std::optional<PostPictureFiles::PickedFile> picked = co_await PostPictureFiles::readPicked(*path);
    if (!alive)
        co_return;
    if (!picked) {
        m_page.alert(PostPictureFiles::unusablePictureText);
        co_return;
    }
    m_imageSize = PostPictureSizes::getFileSizeString(picked->bytes);
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("Picked picture size:") << *m_imageSize;
    // A file at or above maxFileBytes is refused: the preview heights go back to their default and
    // the user is alerted.
    if (picked->bytes >= PostPictureSizes::maxFileBytes) {
        resetPreviewHeights();
        m_page.alert(pictureTooLargeText);
        m_page.redraw();
        co_return;
    }
    // The preview is scaled from the picture's pixel size, and both heights take its maxHeight.
    const PostPictureSizes::Preview preview = PostPictureSizes::preview(picked->size.width(), picked->size.height());
    m_widthNew = preview.width;
    m_heightNew = preview.height;
    m_maxheight = preview.maxHeight;
    m_maxheightView = preview.maxHeight;
    // Only a file that passed every check becomes the picture for the next post.
    m_pickedImage = *path;
    m_page.redraw();
}
