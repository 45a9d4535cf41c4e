/*
 * Builds the widgets of the explore-community page over ExplorCommunityPageState: a feed view, a
 * post view, and a topic view that is made only when a topic first opens, stacked in one column
 * with one of them visible at a time. The state emits changed, and the page routes each change
 * through m_redraw to refresh(), which syncs every view from the state and rebuilds list items
 * only when what they show has changed. The lists' refresh controllers carry load requests to the
 * state. The state's signals open alerts, profile dialogs and the edit dialog. refresh also moves
 * the keyboard into a newly opened post and back to its feed card or the bell.
 */
#include "pages/communitydesktop/ExplorCommunityPage.h"

#include "pages/communitydesktop/AuthorProfileDialog.h"
#include "pages/communitydesktop/EditPostDialog.h"
#include "pages/communitydesktop/CommunityEditState.h"
#include "pages/communitydesktop/CommunityFeedState.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/FeedCard.h"
#include "pages/communitydesktop/NotificationBell.h"
#include "pages/communitydesktop/PostCard.h"
#include "pages/communitydesktop/PostComposer.h"
#include "pages/communitydesktop/TopicChip.h"
#include "widgets/AlertDialogs.h"
#include "widgets/PageStyle.h"
#include "widgets/AssetImages.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/DialogRoute.h"
#include "widgets/Error.h"
#include "widgets/Loading.h"
#include "widgets/FlowLayout.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/PopupMenu.h"
#include "widgets/RefreshLoadList.h"
#include "widgets/TabOrder.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int sideMargin = 40;

// An auto-raised 22 px icon button whose tooltip also serves as its accessible name.
QToolButton *iconButton(const QString &iconPath, const QString &tooltip)
{
    auto *button = new QToolButton;
    button->setIcon(QIcon(AssetImages::pixmap(iconPath)));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QToolButton *backArrow()
{
    auto *button = new QToolButton;
    button->setText(QStringLiteral("\u2190"));
    button->setToolTip(QStringLiteral("Back"));
    button->setAccessibleName(QStringLiteral("Back"));
    button->setFont(WidgetStyle::inter(24, QFont::DemiBold));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { color: #444C85; border: none; padding: 0 6px; }"));
    return button;
}

QLineEdit *makeSearchField(TextEditingController *controller)
{
    auto *field = new BoundLineEdit(controller, QStringLiteral("Search"));
    field->setFont(WidgetStyle::inter(14));
    field->setFixedWidth(260);
    field->setClearButtonEnabled(true);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: #F2F3F5; border: none; border-radius: 8px; padding: 7px 10px; }"));
    return field;
}

const QColor titleColour(0x20, 0x29, 0x62);

// The error view of a list whose load failed, hidden until then.
Error *listError(const QString &name, std::function<void()> retry)
{
    // The error text is left empty here; showFailure sets it and shows the view when a load fails.
    auto *error = new Error(QString(), std::move(retry));
    error->setObjectName(name);
    error->setContentsMargins(0, 24, 0, 24);
    error->hide();
    return error;
}

// One entry per post: its id, its comment count, and a hash chained over the title, content and
// image. refreshFeed compares signatures, and when the old one is a prefix of the new one, posts
// were only appended.
QString feedSignature(const std::vector<ExploreCommunityList> &posts)
{
    QString signature;
    // Room for about 12 characters per post, which is only a starting reserve.
    signature.reserve(int(posts.size()) * 12);
    for (const ExploreCommunityList &post : posts)
        signature += QStringLiteral("%1:%2:%3;")
                         .arg(post.community_con_id.value_or(0))
                         .arg(post.countComment.value_or(0))
                         .arg(qHash(post.community_con_title.value_or(QString()),
                                    qHash(post.community_con_content.value_or(QString()),
                                          qHash(post.community_con_img_post.value_or(QString())))));
    return signature;
}

} // namespace

ExplorCommunityPage::ExplorCommunityPage(QWidget *parent)
    : QWidget(parent)
    , m_state(std::make_unique<ExplorCommunityPageState>())
    , m_redraw(this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("ExplorCommunityPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF7, 0xF8, 0xFB));
    setPalette(palette);
    // Dialogs opened by the state are parented to this page.
    m_state->setDialogParent(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The topic view is built when a topic is first opened (showTopicView).
    m_feedView = makeFeedView();
    m_postView = makePostView();
    layout->addWidget(m_feedView);
    layout->addWidget(m_postView);

    ExplorCommunityPageState *state = m_state.get();
    // Every change goes through m_redraw.schedule() instead of calling refresh directly.
    connect(state, &ExplorCommunityPageState::changed, this, [this] { m_redraw.schedule(); });
    connect(state, &ExplorCommunityPageState::alertRequested, this, &ExplorCommunityPage::showAlert);
    connect(&state->post(), &CommunityPostState::profileDialogRequested, this,
            [this](const Userprofile &profile) { AuthorProfileDialog::show(this, profile); });
    connect(&state->edit(), &CommunityEditState::editDialogChanged, this, &ExplorCommunityPage::editDialogChanged);
    connect(&state->post(), &CommunityPostState::menuCloseRequested, this, [this] {
        if (m_postMenu)
            m_postMenu->dismiss();
    });
    RefreshController *controller = &state->feed().refreshController();
    // The list asks; the state loads and reports back. (The state's own
    // flows tell the controller too, which must not ask the state again.)
    connect(controller, &RefreshController::refreshRequested, this, [this] {
        // The flag is set only for the length of the call, so it stops just the re-entrant request
        // and lets the list's next request through.
        if (m_inFeedFlow)
            return;
        m_inFeedFlow = true;
        m_state->feed().onRefresh();
        m_inFeedFlow = false;
    });
    connect(controller, &RefreshController::loadingRequested, this, [this] {
        if (m_inFeedFlow)
            return;
        m_inFeedFlow = true;
        m_state->feed().onLoadMore();
        m_inFeedFlow = false;
    });

    // The views are drawn once in their first state before the state begins loading.
    refresh();
    m_state->start();
}

ExplorCommunityPage::~ExplorCommunityPage()
{
    // The lists' cards point at the state: they go first.
    delete m_feedView;
    // m_topicView is null until a topic has opened, and deleting null does nothing.
    delete m_topicView;
    delete m_postView;
}

QWidget *ExplorCommunityPage::makeFeedView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_feedList = new RefreshLoadList;
    m_feedList->setObjectName(QStringLiteral("feedList"));
    m_feedList->setAccessibleName(QStringLiteral("Posts"));
    m_feedList->setFrameShape(QFrame::NoFrame);
    // The list keeps its vertical scroll bar hidden.
    m_feedList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_feedList->setContentMargins(QMargins(sideMargin, 0, sideMargin, 20));
    m_feedList->setController(&m_state->feed().refreshController());
    m_feedList->setFooterTexts(QStringLiteral("Could not load more. Pull up to try again."),
                               QStringLiteral("No more conversations"));
    layout->addWidget(m_feedList);

    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 24, 0, 6);
    column->setSpacing(14);
    auto *top = new QHBoxLayout;
    top->addWidget(plainLabel(pageTitle, WidgetStyle::inter(24, QFont::Bold), titleColour, nullptr));
    top->addStretch(1);
    m_search = makeSearchField(&m_state->feed().searchController);
    m_search->setObjectName(QStringLiteral("feedSearch"));
    m_searchButton = iconButton(QStringLiteral(":/assets/images/search.png"), QStringLiteral("Search"));
    m_feedBell = new NotificationBell(m_state.get());
    top->addWidget(m_search);
    top->addWidget(m_searchButton);
    top->addWidget(m_feedBell);
    column->addLayout(top);
    // textEdited fires only for the user's typing, so clearing the field from code starts no
    // search.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) { m_state->feed().textChange(text); });
    connect(m_searchButton, &QToolButton::clicked, this, [this] {
        // Whether a search was active is read before the toggle changes showSearch.
        const bool searched = m_state->feed().showSearch() && !m_state->feed().searchText().isEmpty();
        m_state->feed().toggleSearch();
        // Hidden after a search: the trending list again, from its first page.
        if (searched)
            m_state->feed().textChange(QString());
        refresh();
        if (m_state->feed().showSearch())
            m_search->setFocus();
    });

    m_feedComposer = new PostComposer(m_state.get(), PostComposer::Mode::Feed);
    column->addWidget(m_feedComposer);

    m_topicBar = new QWidget;
    m_topicBar->setObjectName(QStringLiteral("topicBar"));
    // The chips wrap onto new rows with a 10 px gap.
    m_chips = new FlowLayout(m_topicBar, 10, 10);
    m_chips->setContentsMargins(0, 4, 0, 4);
    column->addWidget(m_topicBar);

    m_heading = plainLabel(QString(), WidgetStyle::inter(17, QFont::Bold), titleColour, nullptr);
    column->addWidget(m_heading);
    m_feedError = listError(QStringLiteral("feedError"), [this] { m_state->feed().retryFeed(); });
    column->addWidget(m_feedError);
    m_feedLoading = new Loading(QStringLiteral("Fetching Explor Community List"));
    m_feedLoading->setObjectName(QStringLiteral("feedLoading"));
    m_feedLoading->setContentsMargins(0, 24, 0, 24);
    m_feedLoading->hide();
    column->addWidget(m_feedLoading);
    m_feedList->setHeader(header);

    m_feedList->setBuilder([this](int index) -> QWidget * {
        const auto &posts = m_state->feed().postList();
        // An index outside the posts gets an empty placeholder widget instead of a card.
        if (index < 0 || std::size_t(index) >= posts.size())
            return new QWidget;
        return new FeedCard(m_state.get(), posts[std::size_t(index)]);
    });
    return view;
}

QWidget *ExplorCommunityPage::makeTopicView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_topicList = new RefreshLoadList;
    m_topicList->setObjectName(QStringLiteral("topicList"));
    m_topicList->setFrameShape(QFrame::NoFrame);
    // The topic list has no pull-down refresh; only loading more at its end is on.
    m_topicList->setEnablePullDown(false);
    m_topicList->setSpacing(16);
    m_topicList->setContentMargins(QMargins(sideMargin, 0, sideMargin, 30));
    m_topicList->setStyleSheet(PageStyle::scrollBarStyle() + PostCard::styleSheet());
    // Near the list's end the topic's next page loads.
    m_topicList->setController(&m_state->topic().topicRefreshController());
    m_topicList->setLoadDistance(topicLoadDistance);
    m_topicList->setFooterTexts(QStringLiteral("Could not load more. Pull up to try again."),
                                QStringLiteral("No more conversations"));
    // Unlike the feed's controller, this signal goes straight to loadMoreTagPosts, which reports
    // back to the same controller.
    connect(&m_state->topic().topicRefreshController(), &RefreshController::loadingRequested, this,
            [this] { m_state->topic().loadMoreTagPosts(); });
    layout->addWidget(m_topicList);

    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 20, 0, 10);
    column->setSpacing(14);
    auto *top = new QHBoxLayout;
    m_topicBack = backArrow();
    // The topic's name, from the server: plain, on one line.
    m_topicTitle = new MaxLinesLabel(QString(), 1);
    m_topicTitle->setFont(WidgetStyle::inter(24, QFont::Bold));
    m_topicTitle->setColour(titleColour);
    m_topicTitle->setObjectName(QStringLiteral("topicTitle"));
    top->addWidget(m_topicBack);
    top->addWidget(m_topicTitle, 1, Qt::AlignVCenter);
    m_topicSearch = makeSearchField(&m_state->topic().tagSearchController);
    m_topicSearch->setObjectName(QStringLiteral("topicSearch"));
    m_topicSearchButton = iconButton(QStringLiteral(":/assets/images/search.png"), QStringLiteral("Search"));
    m_topicBell = new NotificationBell(m_state.get());
    top->addWidget(m_topicSearch);
    top->addWidget(m_topicSearchButton);
    top->addWidget(m_topicBell);
    column->addLayout(top);
    connect(m_topicBack, &QToolButton::clicked, this, [this] { m_state->topic().backFromTopic(); });
    connect(m_topicSearch, &QLineEdit::textEdited, this, [this](const QString &text) { m_state->topic().textChangeTag(text); });
    connect(m_topicSearchButton, &QToolButton::clicked, this, [this] {
        // toggleTagSearch clears only the field and keeps tagSearchText, so an active search is
        // read before the toggle and then reloaded empty.
        const bool searched = m_state->topic().showTagSearch() && !m_state->topic().tagSearchText().isEmpty();
        m_state->topic().toggleTagSearch();
        // Hidden after a search: the whole topic again, from its first page.
        if (searched)
            m_state->topic().textChangeTag(QString());
        refresh();
        if (m_state->topic().showTagSearch())
            m_topicSearch->setFocus();
    });
    m_topicComposer = new PostComposer(m_state.get(), PostComposer::Mode::Topic);
    column->addWidget(m_topicComposer);
    // The retry goes to the page state, which reloads whichever view is open.
    m_topicError = listError(QStringLiteral("topicError"), [this] { m_state->retryView(); });
    column->addWidget(m_topicError);
    m_topicList->setHeader(header);

    m_topicList->setBuilder([this](int index) -> QWidget * {
        auto *card = new PostCard(m_state.get(), PostCard::Mode::Topic, index);
        // The page remembers the card's menu so that the state can close it later.
        connect(card, &PostCard::menuOpened, this, &ExplorCommunityPage::watchMenu);
        return card;
    });
    return view;
}

QWidget *ExplorCommunityPage::makePostView()
{
    m_postScroll = new QScrollArea;
    m_postScroll->setObjectName(QStringLiteral("postView"));
    m_postScroll->setAccessibleName(QStringLiteral("Post"));
    m_postScroll->setFrameShape(QFrame::NoFrame);
    m_postScroll->setWidgetResizable(true);
    m_postScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area and its inner column share the page's background colour.
    m_postScroll->setStyleSheet(QStringLiteral("QScrollArea#postView, QScrollArea#postView > QWidget > QWidget#postColumn "
                                               "{ background: #F7F8FB; }")
                                + PageStyle::scrollBarStyle() + PostCard::styleSheet());
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("postColumn"));
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(sideMargin, 20, sideMargin, 30);
    layout->setSpacing(10);
    m_postBack = backArrow();
    // The post card goes in at position 1, between this arrow and the error view.
    layout->addWidget(m_postBack, 0, Qt::AlignLeft);
    m_postError = listError(QStringLiteral("postError"), [this] { m_state->retryView(); });
    layout->addWidget(m_postError);
    layout->addStretch(1);
    m_postScroll->setWidget(inner);
    connect(m_postBack, &QToolButton::clicked, this, [this] { m_state->post().backFromPost(); });
    return m_postScroll;
}

EditPostDialog *ExplorCommunityPage::editDialog() const { return m_editDialog; }

FeedCard *ExplorCommunityPage::feedCard(int index) const
{
    return qobject_cast<FeedCard *>(m_feedList->itemWidget(index));
}

PostCard *ExplorCommunityPage::topicCard(int index) const
{
    return m_topicList ? qobject_cast<PostCard *>(m_topicList->itemWidget(index)) : nullptr;
}

void ExplorCommunityPage::showTopicView()
{
    if (m_topicView)
        return;
    // Between the feed and the post view, on the screen and for Tab.
    m_topicView = makeTopicView();
    m_topicView->hide();
    // The topic view is hidden on insertion, and refresh then decides whether it shows.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_topicView);
    chainTabOrder({m_feedView, m_topicView, m_postView});
}

void ExplorCommunityPage::refresh()
{
    if (m_editDialog)
        m_editDialog->refresh();
    // Where the keyboard goes as the post view opens or closes: into the
    // post once it is drawn, and back to what opened it.
    const QWidget *focus = window()->focusWidget();
    const bool keyboardInPost = focus && m_postView->isAncestorOf(focus);
    // Edges against the previous refresh: the state switching to the post view sets postOpened
    // once, and switching away sets postClosed once.
    const bool postOpened = m_state->isPostView() && !m_postOpen;
    const bool postClosed = !m_state->isPostView() && m_postOpen;
    m_postOpen = m_state->isPostView();
    if (postOpened) {
        // Which post opened and whether it came from a notification decide where the keyboard
        // returns when the post closes.
        m_returnPostId = m_state->post().openedPostId();
        m_returnToBell = m_state->post().postFromNotification();
        m_keyboardToPost = true;
    } else if (postClosed) {
        m_keyboardToPost = false;
    }
    // The topic view must exist before its visibility is set below.
    if (m_state->isTagView())
        showTopicView();
    // A post opened from the page: the keyboard waits on the post's panel
    // before the view that held it hides (Qt would hand it to the page
    // itself on the way, an unnamed stop for a screen reader).
    if (postOpened && focus && isAncestorOf(focus)) {
        m_postView->show();
        m_postScroll->setFocus(Qt::OtherFocusReason);
    }
    // Exactly one view is shown, chosen by the state.
    m_feedView->setVisible(m_state->isFeedView());
    if (m_topicView)
        m_topicView->setVisible(m_state->isTagView());
    m_postView->setVisible(m_state->isPostView());
    m_feedBell->refresh();
    if (m_topicBell)
        m_topicBell->refresh();
    // The feed and the topic view are synced only while shown, but refreshPost always runs so that
    // it drops the post card after leaving the post view.
    if (m_state->isFeedView())
        refreshFeed();
    if (m_state->isTagView())
        refreshTopic();
    refreshPost();
    // The keyboard is moved back only if it was inside the post and the feed is what is now shown.
    if (postClosed && keyboardInPost && m_state->isFeedView())
        keyboardBackFromPost();
}

void ExplorCommunityPage::keyboardBackFromPost()
{
    // To the bell for a notification's post (its menu has closed), else to
    // the card of the same post, wherever the feed has put it since.
    if (m_returnToBell) {
        m_feedBell->button()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The post is looked up by id, since the feed may have reordered or reloaded while the post
    // was open.
    const auto &posts = m_state->feed().postList();
    for (std::size_t index = 0; index < posts.size(); ++index) {
        if (posts[index].community_con_id.value_or(0) != m_returnPostId)
            continue;
        // A card that is not yet built is scrolled into view so that the list builds it.
        if (!m_feedList->itemWidget(int(index)))
            m_feedList->scrollToItem(int(index));
        if (QWidget *card = m_feedList->itemWidget(int(index)))
            card->setFocus(Qt::OtherFocusReason);
        // Only the first card with that id takes the focus; if the id is gone from the feed, the
        // focus stays where it is.
        return;
    }
}

void ExplorCommunityPage::keyboardIntoPost()
{
    // Once drawn, the post view's first control (its back arrow) takes the
    // keyboard from the panel that held it while the post loaded, unless
    // the user has moved it meanwhile.
    if (!m_keyboardToPost || m_postBack->isHidden())
        return;
    // A one-shot: the keyboard is moved into the post only on the first refresh after the post
    // opens.
    m_keyboardToPost = false;
    const QWidget *focus = window()->focusWidget();
    // The keyboard counts as parked when nothing has it, the scroll panel or the page has it, or
    // some page widget outside the post view has it.
    const bool parked = !focus || focus == m_postScroll || focus == this
        || (isAncestorOf(focus) && !m_postView->isAncestorOf(focus));
    if (parked && m_postView->isVisible())
        m_postBack->setFocus(Qt::OtherFocusReason);
}

void ExplorCommunityPage::refreshFeed()
{
    m_search->setVisible(m_state->feed().showSearch());
    m_feedComposer->refresh();

    QStringList names;
    if (const auto &tags = m_state->feed().allTags())
        for (const TagList &tag : *tags)
            names << tag.tag_name.value_or(QString());
    // The chips are rebuilt only when the tag names change, so identical tags keep their existing
    // chips.
    if (names != m_chipNames) {
        m_chipNames = names;
        m_chips->clear();
        if (const auto &tags = m_state->feed().allTags())
            for (const TagList &tag : *tags)
                m_chips->addWidget(new TopicChip(m_state.get(), tag));
    }
    // The topic bar shows once the tags are known, even when the list of tags is empty.
    m_topicBar->setVisible(m_state->feed().allTags().has_value());
    m_heading->setText(m_state->feed().listHeading());

    // A failed load shows its error in place of the list, never an empty
    // list or the list it was to replace.
    const bool failed = m_feedError->showFailure(m_state->feed().feedLoadFailure());
    // While the list's own load is on its way and nothing is listed yet
    // (only a load that takes a while shows it: a quick one does not flash).
    m_feedLoading->setWaiting(feedWaits());
    // A failed load shows an empty signature and zero items.
    const QString signature = failed ? QString() : feedSignature(m_state->feed().postList());
    if (signature != m_feedShown) {
        const int count = failed ? 0 : int(m_state->feed().postList().size());
        // Example: the shown signature covers 3 posts and the new one covers 5 with the first 3
        // unchanged, so setCount(5) keeps the built cards. A new comment count in post 2 breaks
        // the prefix, and every item is reset.
        if (!m_feedShown.isEmpty() && signature.startsWith(m_feedShown))
            m_feedList->setCount(count);
        else
            m_feedList->resetItems(count);
        m_feedShown = signature;
    }
    // Pulling up to load more works only while more may exist and the last load did not fail.
    m_feedList->setEnablePullUp(m_state->feed().hasMore() && !failed);
    // The header's contents may have changed visibility, so its size is recomputed before the list
    // lays out.
    m_feedList->header()->updateGeometry();
    m_feedList->layoutNow();
}

bool ExplorCommunityPage::feedWaits() const
{
    // The loading view shows only with no failure, a load under way and no posts listed yet.
    return m_state->feed().feedLoadFailure().isEmpty() && m_state->feed().isFeedLoading() && m_state->feed().postList().empty();
}

void ExplorCommunityPage::refreshTopic()
{
    m_topicTitle->setText(m_state->topic().currentTag());
    m_topicSearch->setVisible(m_state->topic().showTagSearch());
    m_topicComposer->refresh();

    const bool failed = m_topicError->showFailure(m_state->viewLoadFailure());
    QList<qint64> ids;
    if (!failed)
        for (const ExploreCommunityListTag &post : m_state->post().tagPostList())
            ids << post.community_con_id.value_or(0);
    if (ids != m_topicShown) {
        // Counted as appended when the ids grew and the old ids are their start, e.g. [4, 9]
        // becoming [4, 9, 12].
        const bool appended = !m_topicShown.isEmpty() && ids.size() > m_topicShown.size()
            && ids.mid(0, m_topicShown.size()) == m_topicShown;
        if (appended)
            m_topicList->setCount(int(ids.size()));
        else
            m_topicList->resetItems(int(ids.size()));
        m_topicShown = ids;
    }
    // Comments and counts are not part of the ids, so every built card refreshes itself.
    for (int index : m_topicList->builtIndexes())
        if (PostCard *card = topicCard(index))
            card->refresh();
    m_topicList->setEnablePullUp(m_state->topic().tagHasMore() && !failed);
    m_topicList->header()->updateGeometry();
    m_topicList->layoutNow();
}

void ExplorCommunityPage::refreshPost()
{
    // The post view's failure is shown only while the post view is the current view.
    const bool failed = m_postError->showFailure(m_state->isPostView() ? m_state->viewLoadFailure() : QString());
    const bool show = m_state->isPostView() && !m_state->post().tagPostList().empty() && !failed;
    // The way back stays while the post could not be loaded.
    m_postBack->setVisible(show || failed);
    // -1 stands for no card, so a post without an id (read as 0) still gets its card.
    const qint64 id = show ? m_state->post().tagPostList().front().community_con_id.value_or(0) : -1;
    if (id != m_postShown) {
        m_postShown = id;
        // The card is rebuilt whenever a different post is shown, and deleting a null card does
        // nothing.
        delete m_postCard;
        m_postCard = nullptr;
        if (show) {
            m_postCard = new PostCard(m_state.get(), PostCard::Mode::Post, 0);
            connect(m_postCard, &PostCard::menuOpened, this, &ExplorCommunityPage::watchMenu);
            static_cast<QVBoxLayout *>(m_postScroll->widget()->layout())->insertWidget(1, m_postCard);
            // A newly opened post starts scrolled to the top.
            m_postScroll->verticalScrollBar()->setValue(0);
        }
    } else if (m_postCard) {
        m_postCard->refresh();
    }
    // This runs after the back arrow's visibility has been set, which keyboardIntoPost checks.
    keyboardIntoPost();
}

void ExplorCommunityPage::watchMenu(PopupMenu *menu)
{
    // Only the most recently opened menu is kept, and it is the one dismissed on
    // menuCloseRequested.
    m_postMenu = menu;
}

void ExplorCommunityPage::showAlert(const QString &message, const QString &kind)
{
    // The callback is made before showAlertDialog returns its route, so it reaches the route
    // through a shared pointer that is filled afterwards. The QPointer is null once the dialog is
    // gone.
    auto route = std::make_shared<QPointer<DialogRoute>>();
    *route = showAlertDialog(
        this, message,
        [route] {
            if (*route)
                (*route)->dismiss();
        },
        kind);
}

void ExplorCommunityPage::editDialogChanged(bool open)
{
    if (open) {
        // An open request while a dialog already exists is ignored.
        if (m_editDialog)
            return;
        m_editDialog = new EditPostDialog(m_state.get());
        m_editDialog->open(this);
    } else if (m_editDialog) {
        EditPostDialog *dialog = m_editDialog;
        // The member is cleared before dismissing, so a close that calls back into this method
        // finds no dialog and stops.
        m_editDialog = nullptr;
        // A dialog the user already closed is not dismissed a second time.
        if (!dialog->isFinished())
            dialog->dismiss();
    }
}
