/*
 * Builds one post as a framed card. It has an author line with a menu button, a title, scrolling
 * text, a picture, hug, helpful and comment counters, an emoji panel made on demand, a comment
 * composer, and the comments with their link. The card holds no post of its own: post() reads it
 * from the state's tagPostList each time, by m_index in a topic card and the first entry in the
 * post view, and refresh redraws every part from it. Actions go back to the state, whose sending
 * flags refreshBusy copies onto the controls. Comments are rebuilt only when their signature
 * changes, and the control that had the keyboard keeps it.
 */
#include "pages/communitydesktop/PostCard.h"

#include "widgets/AccessibleWidgets.h"

#include "global/DebugConsole.h"
#include "pages/communitydesktop/CommentCard.h"
#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CounterButton.h"
#include "pages/communitydesktop/CommunityEditState.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/PostPicture.h"
#include "widgets/AssetImages.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/BusyPresses.h"
#include "widgets/DotsButton.h"
#include "widgets/EmojiPicker.h"
#include "widgets/FocusReturn.h"
#include "widgets/FocusRing.h"
#include "widgets/GrowingTextField.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PopupMenu.h"
#include "widgets/PopupMenuWidget.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/ScrollingText.h"
#include "widgets/TabOrder.h"
#include "widgets/TextEditingController.h"
#include "widgets/WidgetStyle.h"
#include "widgets/giphy/Giphy.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Starts empty; refresh fills in the text.
MaxLinesLabel *postLabel(int lines, const QFont &font)
{
    auto *label = new MaxLinesLabel(QString(), lines);
    label->setFont(font);
    return label;
}

// A row of the post menu: its icon (optional) and text; grey text does
// nothing.
QPushButton *menuEntry(const QString &text, const QString &iconPath, bool grey)
{
    auto *entry = new QPushButton(text);
    entry->setFlat(true);
    entry->setFont(WidgetStyle::inter(14));
    // Grey rows differ only in look: they have the arrow cursor and grey text, and they stay
    // enabled buttons.
    entry->setCursor(grey ? Qt::ArrowCursor : Qt::PointingHandCursor);
    entry->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 8px 14px; color: %1; }"
                                        "QPushButton:hover { background: #F2F3F5; }"
                                        "QPushButton:disabled { color: #9E9E9E; }")
                             .arg(grey ? QStringLiteral("#9E9E9E") : QStringLiteral("#222222")));
    if (!iconPath.isEmpty()) {
        entry->setIcon(QIcon(AssetImages::pixmap(iconPath)));
        entry->setIconSize(QSize(18, 18));
    }
    entry->setMinimumWidth(150);
    return entry;
}

// Sums up what a comment list shows, so rebuildComments can tell whether the cards must be made
// again. The string is F or C for the full or short view, then, for each comment, its id, both
// counts, both selection flags and a hash of its text plus GIF URL. For example, one comment with
// id 7, 2 hugs, 0 helpful and hug selected gives "F|7,2,0,1,0,<hash>" in the full view. Other
// fields, such as the author, do not change the string.
QString commentsSignature(const std::vector<ViewCommentOfComment> &comments, bool full)
{
    QString signature = full ? QStringLiteral("F") : QStringLiteral("C");
    for (const ViewCommentOfComment &c : comments)
        signature += QStringLiteral("|%1,%2,%3,%4,%5,%6")
                         .arg(c.conversation_comments_id.value_or(0))
                         .arg(c.hugCount.value_or(0))
                         .arg(c.helpfulCount.value_or(0))
                         .arg(c.isHugSelected.value_or(0))
                         .arg(c.isHelpSelected.value_or(0))
                         .arg(qHash(c.comment_content.value_or(QString()) + c.gif_url.value_or(QString())));
    return signature;
}

} // namespace

// Rules for the card's parts, matched by the object names set in the constructor.
QString PostCard::styleSheet()
{
    return QStringLiteral(
        "QFrame#postCard { background: white; border: 1px solid #E4E6EE; border-radius: 10px; }"
        "QFrame#commentComposer { background: #F2F3F5; border-radius: 8px; }"
        "QLineEdit#commentField, QPlainTextEdit#commentField { background: transparent; border: none; }"
        "QToolButton#gifButton { border: 1.5px solid #444C85; border-radius: 4px; color: #444C85; padding: 1px 4px; }"
        "QToolButton#gifButton:disabled { border-color: #A0A4B8; color: #A0A4B8; }"
        "QPushButton#sendButton { border: none; color: #444C85; padding: 4px 10px; }"
        "QPushButton#sendButton:disabled { color: #A0A4B8; }"
        "QPushButton#commentsLink { border: none; color: #444C85; padding: 2px 0; text-align: left; }"
        "QPushButton#seeMore { border: none; color: #444C85; padding: 0; text-align: left; }");
}

PostCard::PostCard(ExplorCommunityPageState *state, Mode mode, int index, QWidget *parent)
    : QFrame(parent)
    , m_state(state)
    , m_mode(mode)
    , m_index(index)
    , m_author(new QWidget)
    , m_name(postLabel(1, WidgetStyle::inter(15, QFont::DemiBold)))
    , m_role(postLabel(2, WidgetStyle::inter(12)))
    , m_menuButton(new DotsButton(QColor(0x44, 0x4C, 0x85)))
    , m_title(postLabel(MaxLinesLabel::allLines, WidgetStyle::inter(20, QFont::Bold)))
    , m_content(new ScrollingText(contentLines))
    , m_picture(new PostPicture(state, mode == Mode::Topic))
    , m_hug(new CounterButton(true))
    , m_helpful(new CounterButton(true))
    , m_comments(new CounterButton(false))
    , m_gifButton(new QToolButton)
    , m_emojiButton(new QToolButton)
    , m_send(new QPushButton(QStringLiteral("Send")))
    , m_link(new QPushButton)
    , m_commentBox(new QWidget)
{
    setObjectName(QStringLiteral("postCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);

    // Author line and menu.
    auto *authorRow = new QHBoxLayout;
    // m_author holds the avatar and the names, so its geometry is the area that opens the profile
    // in the mouse handlers.
    auto *author = new QHBoxLayout(m_author);
    author->setContentsMargins(0, 0, 0, 0);
    author->setSpacing(10);
    auto *avatar = new ProfileAvatar(44);
    m_avatar = avatar;
    author->addWidget(avatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(m_name);
    names->addWidget(m_role);
    author->addLayout(names, 1);
    m_role->setColour(QColor(0x6B, 0x6F, 0x80));
    // Name and role are selectable only in a topic card.
    m_name->setSelectable(mode == Mode::Topic);
    m_role->setSelectable(mode == Mode::Topic);
    m_author->setCursor(Qt::PointingHandCursor);
    authorRow->addWidget(m_author, 1);
    authorRow->addWidget(m_menuButton, 0, Qt::AlignTop);
    layout->addLayout(authorRow);
    connect(m_menuButton, &QToolButton::clicked, this, &PostCard::openPostMenu);

    // Title, text and picture.
    m_title->setSelectable(true);
    layout->addWidget(m_title);
    m_content->setFont(WidgetStyle::inter(15));
    m_content->setAccessibleName(QStringLiteral("Post"));
    m_content->label()->setColour(QColor(0x22, 0x22, 0x22));
    layout->addWidget(m_content);
    layout->addWidget(m_picture, 0, Qt::AlignLeft);

    // Counters.
    auto *counters = new QHBoxLayout;
    // The stretch pushes the three counters to the right edge.
    counters->setSpacing(22);
    counters->addStretch(1);
    counters->addWidget(m_hug);
    counters->addWidget(m_helpful);
    counters->addWidget(m_comments);
    m_comments->setIconPath(QStringLiteral(":/assets/images/comment.png"));
    layout->addLayout(counters);
    // The hug and helpful buttons act on the post as it is in the state at the moment of the
    // click, and do nothing once the post is gone.
    connect(m_hug, &QAbstractButton::clicked, this, [this] {
        if (const auto shown = post(); shown && m_state)
            m_state->post().onClickHugAddRemove(*shown);
    });
    connect(m_helpful, &QAbstractButton::clicked, this, [this] {
        if (const auto shown = post(); shown && m_state)
            m_state->post().onClickHelpAddRemove(*shown);
    });

    // The emoji panel (made when first opened).
    m_emojiHolder = new QVBoxLayout;
    m_emojiHolder->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_emojiHolder);

    // Comment composer.
    auto *composer = new QFrame;
    composer->setObjectName(QStringLiteral("commentComposer"));
    auto *composerRow = new QHBoxLayout(composer);
    composerRow->setContentsMargins(10, 4, 6, 4);
    composerRow->setSpacing(4);
    // The field is bound to the state's controller for this card: the topic's controller for this
    // index, or the first post comment controller in the post view. It is null without a state.
    TextEditingController *field = controller();
    // A topic card gets a single-line field; the post view gets a GrowingTextField that is cut to
    // commentLimit characters on every change.
    if (mode == Mode::Topic) {
        auto *line = new BoundLineEdit(field, commentHint);
        line->setFrame(false);
        line->setObjectName(QStringLiteral("commentField"));
        line->setFont(WidgetStyle::inter(14));
        m_field = line;
    } else {
        auto *text = new GrowingTextField(field, commentHint, 5);
        text->setFont(WidgetStyle::inter(14));
        text->setObjectName(QStringLiteral("commentField"));
        connect(text, &QPlainTextEdit::textChanged, text, [text] {
            // At most 4000 characters; the end stays in view.
            if (text->toPlainText().size() > commentLimit) {
                text->setPlainText(text->toPlainText().left(commentLimit));
                text->moveCursor(QTextCursor::End);
            }
            text->ensureCursorVisible();
        });
        m_field = text;
    }
    composerRow->addWidget(m_field, 1);
    m_gifButton->setText(QStringLiteral("GIF"));
    m_gifButton->setToolTip(QStringLiteral("GIF"));
    m_gifButton->setAccessibleName(QStringLiteral("GIF"));
    m_gifButton->setFont(WidgetStyle::inter(12, QFont::Bold));
    m_gifButton->setObjectName(QStringLiteral("gifButton"));
    m_emojiButton->setText(QStringLiteral("\U0001F642"));
    m_emojiButton->setToolTip(QStringLiteral("Emoji"));
    m_emojiButton->setAccessibleName(QStringLiteral("Emoji"));
    m_emojiButton->setFont(WidgetStyle::inter(18));
    m_emojiButton->setAutoRaise(true);
    for (QToolButton *button : {m_gifButton, m_emojiButton})
        button->setCursor(Qt::PointingHandCursor);
    m_send->setFlat(true);
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setFont(WidgetStyle::inter(14, QFont::DemiBold));
    m_send->setObjectName(QStringLiteral("sendButton"));
    // The keyboard's ring goes round the GIF button's own border, a little
    // apart from it, so that the two are told apart.
    auto *gifHolder = new QWidget;
    auto *gifRing = new QHBoxLayout(gifHolder);
    gifRing->setContentsMargins(5, 5, 5, 5);
    gifRing->addWidget(m_gifButton);
    FocusRing::setFrame(m_gifButton, gifHolder, 8);
    composerRow->addWidget(gifHolder, 0, Qt::AlignBottom);
    composerRow->addWidget(m_emojiButton, 0, Qt::AlignBottom);
    composerRow->addWidget(m_send, 0, Qt::AlignBottom);
    connect(m_emojiButton, &QToolButton::clicked, this, &PostCard::toggleEmoji);
    connect(m_send, &QPushButton::clicked, this, &PostCard::send);
    connect(m_gifButton, &QToolButton::clicked, this, &PostCard::pickGif);
    layout->addWidget(composer);

    // Comments: the link above them in a topic card, below in the post view.
    m_link->setFlat(true);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setFont(WidgetStyle::inter(13, QFont::DemiBold));
    m_link->setObjectName(QStringLiteral("commentsLink"));
    // Asks the state to show all comments of the post, passing its id and comment count, with 0
    // for a missing value.
    connect(m_link, &QPushButton::clicked, this, [this] {
        if (const auto shown = post(); shown && m_state)
            m_state->post().showAllComments(shown->community_con_id.value_or(0), shown->countComment.value_or(0));
    });
    m_commentLayout = new QVBoxLayout(m_commentBox);
    m_commentLayout->setContentsMargins(0, 0, 0, 0);
    m_commentLayout->setSpacing(8);
    if (mode == Mode::Topic) {
        layout->addWidget(m_link, 0, Qt::AlignLeft);
        layout->addWidget(m_commentBox);
    } else {
        layout->addWidget(m_commentBox);
        layout->addWidget(m_link, 0, Qt::AlignLeft);
    }

    refresh();
}

// Returns a copy of the shown post, or nothing without a state or when the index is past the
// list's end. A negative topic index counts as 0. For example, m_index 3 with a 2-post list gives
// nothing, and refresh then leaves the card as it was.
std::optional<ExploreCommunityListTag> PostCard::post() const
{
    if (!m_state)
        return std::nullopt;
    const auto &posts = m_state->post().tagPostList();
    const std::size_t at = m_mode == Mode::Topic ? std::size_t(std::max(0, m_index)) : 0;
    if (at >= posts.size())
        return std::nullopt;
    return posts[at];
}

// Returns nullptr without a state, or in the post view when there are no post comment controllers.
// The topic part hands back a reference, so a topic card always gets a controller when the state
// exists.
TextEditingController *PostCard::controller() const
{
    if (!m_state)
        return nullptr;
    if (m_mode == Mode::Topic)
        return &m_state->topic().commentController(m_index);
    return m_state->post().postCommentControllers.empty() ? nullptr : m_state->post().postCommentControllers.front().get();
}

// Reads this card's flag from the topic's list or the post view's list. An index outside the list
// counts as hidden.
bool PostCard::emojiShown() const
{
    if (!m_state)
        return false;
    const QList<bool> &flags = m_mode == Mode::Topic ? m_state->topic().tagEmojiShown() : m_state->post().postEmojiShown();
    const int at = m_mode == Mode::Topic ? m_index : 0;
    return at >= 0 && at < flags.size() && flags[at];
}

void PostCard::refresh()
{
    const auto shown = post();
    if (!shown)
        return;
    const ExploreCommunityListTag &p = *shown;
    static_cast<ProfileAvatar *>(m_avatar)->setPhoto(p.photo_url);
    m_name->setText(p.name.value_or(QString()));
    // The role line is the role, a space, and then the stage and long date joined as
    // CommunityCardTexts writes them.
    m_role->setText(CommunityCardTexts::postRole(p) + QLatin1Char(' ')
                    + CommunityCardTexts::postStage(p, m_mode == Mode::Topic)
                    + CommunityCardTexts::longDate(p.community_con_date));

    const QString title = p.community_con_title.value_or(QString());
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    // The menu button is named after the title, or after the author's name for a post without a
    // title.
    m_menuButton->setAccessibleName(AccessibleWidgets::moreFor(title.isEmpty() ? p.name.value_or(QString()) : title));
    const QString content = p.community_con_content.value_or(QString());
    m_content->setText(content);
    m_content->setVisible(!content.isEmpty());
    m_picture->setPicture(p.community_con_img_post.value_or(QString()));

    // A selection flag of exactly 1 picks the pressed icon; any other value, or none, picks the
    // plain one.
    m_hug->setIconPath(p.isHugSelected.value_or(0) == 1 ? QStringLiteral(":/assets/images/hug_pressed.png")
                                                        : QStringLiteral(":/assets/images/hug.png"));
    m_hug->setText(CommunityCardTexts::hugLabel(p.hug));
    m_helpful->setIconPath(p.isHelpSelected.value_or(0) == 1 ? QStringLiteral(":/assets/images/helpful_pressed.png")
                                                             : QStringLiteral(":/assets/images/helpful.png"));
    m_helpful->setText(CommunityCardTexts::helpfulLabel(p.helpful));
    m_comments->setText(CommunityCardTexts::commentLabel(p.countComment));
    // New texts can change the buttons' widths, so their layouts are asked to measure again.
    for (CounterButton *button : {m_hug, m_helpful, m_comments})
        button->updateGeometry();

    const bool emoji = emojiShown();
    // The panel is made the first time the flag is on; after that it is only hidden and shown.
    if (emoji && !m_emoji) {
        m_emoji = new EmojiPicker;
        m_emojiHolder->addWidget(m_emoji);
        // Tab goes down the card as it shows: the panel lies between the
        // counters and the comment field.
        m_emoji->placeInTabOrderAfter(m_helpful);
        connect(m_emoji, &EmojiPicker::emojiSelected, this, [this](const QString &chosen) {
            if (TextEditingController *field = controller(); field && m_state)
                m_state->post().onEmojiSelected(chosen, *field);
        });
    }
    if (m_emoji)
        m_emoji->setVisible(emoji);
    // A hidden panel drops any pending handover of the keyboard.
    if (!emoji)
        m_emojiTakesKeyboard = false;
    giveEmojiTheKeyboard();

    // The link text comes from the comment count and the state's wording for earlier comments. An
    // empty text hides the link.
    const QString link = CommunityCardTexts::commentsLink(p.countComment, m_state->post().previousCommentsText(p.community_con_id.value_or(0)));
    m_link->setText(link);
    m_link->setVisible(!link.isEmpty());
    rebuildComments(p);
    refreshBusy(p);
}

// Each control shows busy while the state is sending that kind of request for this post's id. The
// Save and Delete rows do so only while the menu is open, and they are found by their object
// names. Each comment card checks its own controls.
void PostCard::refreshBusy(const ExploreCommunityListTag &p)
{
    using Send = ExplorCommunityPageState::Send;
    // A missing id becomes 0.
    const qint64 id = p.community_con_id.value_or(0);
    // Busy, not disabled: the pressed control keeps the keyboard.
    BusyPresses::setBusy(m_hug, m_state->isSending(Send::Hug, id));
    BusyPresses::setBusy(m_helpful, m_state->isSending(Send::Helpful, id));
    BusyPresses::setBusy(m_send, m_state->isSending(Send::Comment, id));
    BusyPresses::setBusy(m_gifButton, m_state->isSending(Send::GifComment, id));
    if (m_menu) {
        if (auto *save = m_menu->findChild<QPushButton *>(QStringLiteral("save")))
            BusyPresses::setBusy(save, m_state->isSending(Send::Save, id));
        if (auto *remove = m_menu->findChild<QPushButton *>(QStringLiteral("delete")))
            BusyPresses::setBusy(remove, m_state->isSending(Send::Delete, id));
    }
    for (CommentCard *card : commentCards())
        card->refreshBusy();
}

// A post with a comment count of 0 shows no comments without asking the state, and the box hides
// when the list is empty. An unchanged signature returns before any card is touched, so the
// existing cards and their focus stay as they are.
void PostCard::rebuildComments(const ExploreCommunityListTag &p)
{
    const bool hasComments = p.countComment.value_or(0) != 0;
    const auto comments = hasComments ? m_state->post().commentsOf(p.community_con_id.value_or(0))
                                      : std::vector<ViewCommentOfComment>();
    const QString signature = commentsSignature(comments, m_state->post().showFullComments());
    m_commentBox->setVisible(!comments.empty());
    if (signature == m_commentsShown)
        return;
    m_commentsShown = signature;
    // The control of a comment that has the keyboard (its own hug or
    // helpful, pressed) keeps it in the comment's new card.
    std::optional<qint64> focusedComment;
    qsizetype focusedStop = -1;
    for (CommentCard *card : commentCards()) {
        const QList<QWidget *> stops = tabStops(card);
        // indexOf gives -1 when the focused widget is none of this card's Tab stops, so only the
        // card holding the keyboard is recorded, with the position of its stop.
        if (const qsizetype at = stops.indexOf(QApplication::focusWidget()); at >= 0) {
            focusedComment = card->comment().conversation_comments_id;
            focusedStop = at;
        }
    }
    // Every old card is deleted, and a new card is made for each comment.
    while (QLayoutItem *item = m_commentLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ViewCommentOfComment &comment : comments) {
        auto *card = new CommentCard(m_state, comment, m_mode == Mode::Topic);
        m_commentLayout->addWidget(card);
        // Only the new card of the comment that had the keyboard takes it, at the same stop, if
        // the card still has that many stops.
        if (focusedStop < 0 || comment.conversation_comments_id != focusedComment)
            continue;
        // Shown first, following the box's own visibility, because a hidden widget does not take
        // the keyboard.
        card->setVisible(m_commentBox->isVisible());
        if (const QList<QWidget *> stops = tabStops(card); focusedStop < stops.size())
            stops[focusedStop]->setFocus(Qt::OtherFocusReason);
    }
    // Cards made after the card itself join the end of the window's Tab
    // order: they go back where they are drawn, after Send, above the link
    // in the post view and below it in a topic card.
    if (m_mode == Mode::Topic)
        chainTabOrder({m_send, m_link, m_commentBox});
    else
        chainTabOrder({m_send, m_commentBox, m_link});
}

// Returns only the cards directly in the box, in the order they were made.
QList<CommentCard *> PostCard::commentCards() const
{
    return m_commentBox->findChildren<CommentCard *>(QString(), Qt::FindDirectChildrenOnly);
}

// Save is listed for every post. Share, Edit and Delete are added when the post's user id, as
// text, equals the current user's id. For example, user_id 42 with currentUserId "42" gives four
// texts.
QStringList PostCard::menuTexts() const
{
    QStringList texts{QStringLiteral("Save")};
    const auto shown = post();
    if (shown && m_state && QString::number(shown->user_id.value_or(0)) == m_state->currentUserId())
        texts << QStringLiteral("Share") << QStringLiteral("Edit") << QStringLiteral("Delete");
    return texts;
}

// Does nothing without a post or a state. The post is copied, so every row acts on it as it was
// when the menu opened.
void PostCard::openPostMenu()
{
    const auto shown = post();
    if (!shown || !m_state)
        return;
    const ExploreCommunityListTag p = *shown;
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("postMenu"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A save id of 1 or more means the post is saved: the filled icon shows, and a click removes
    // the save instead of adding one.
    const bool saved = p.commonissuesSaveId.value_or(0) >= 1;
    QPushButton *save = menuEntry(QStringLiteral("Save"),
                                  saved ? QStringLiteral(":/assets/images/savefilled.png")
                                        : QStringLiteral(":/assets/images/save.png"),
                                  false);
    save->setObjectName(QStringLiteral("save"));
    layout->addWidget(save);
    QPointer<ExplorCommunityPageState> state = m_state;
    connect(save, &QPushButton::clicked, this, [state, p, saved] {
        if (!state)
            return;
        if (saved)
            state->post().deleteSaveData(p);
        else
            state->post().onClickSave(p);
    });
    // More than one text means the post belongs to the current user.
    if (menuTexts().size() > 1) {
        QPushButton *share = menuEntry(QStringLiteral("Share"), {}, true);
        QPushButton *edit = menuEntry(QStringLiteral("Edit"), {}, false);
        QPushButton *remove = menuEntry(QStringLiteral("Delete"), {}, false);
        share->setObjectName(QStringLiteral("share"));
        edit->setObjectName(QStringLiteral("edit"));
        remove->setObjectName(QStringLiteral("delete"));
        layout->addWidget(share);
        layout->addWidget(edit);
        layout->addWidget(remove);
        // Edit closes the menu before opening the edit dialog.
        connect(edit, &QPushButton::clicked, this, [this, state, p] {
            if (m_menu)
                m_menu->dismiss();
            if (state)
                state->edit().openDialogEdit(p);
        });
        const bool postView = m_mode == Mode::Post;
        connect(remove, &QPushButton::clicked, this, [state, p, postView] {
            if (!state)
                return;
            // The coroutine takes the state, post and mode by value because the click handler
            // returns before the delete finishes. The state is checked again after the await.
            [](QPointer<ExplorCommunityPageState> state, ExploreCommunityListTag p, bool postView) -> QCoro::Task<> {
                co_await state->post().onclickDelete(p);
                // The post view without its post goes back to the feed.
                if (postView && state && state->isPostView() && state->post().tagPostList().empty())
                    state->post().backFromPost();
            }(state, p, postView);
        });
    }
    PopupMenu::Style style;
    // The button height plus the gap comes to 50, and this menu has no notch.
    style.gap = 50 - m_menuButton->height();
    style.notched = false;
    m_menu = PopupMenu::open(m_menuButton, {new PopupMenuWidget(column)}, style);
    // Marks Save and Delete busy at once if a request is already running, then passes the menu to
    // any listener.
    refreshBusy(p);
    emit menuOpened(m_menu);
}

// Records whether the emoji button had the keyboard when pressed, so that a panel opened from the
// keyboard takes it. The state flips the flag. giveEmojiTheKeyboard runs here and again in
// refresh, and whichever call finds the panel shown first hands over the keyboard, only once.
void PostCard::toggleEmoji()
{
    if (!m_state)
        return;
    m_emojiTakesKeyboard = m_emojiButton->hasFocus();
    if (m_mode == Mode::Topic)
        m_state->topic().toggleTagEmoji(m_index);
    else
        m_state->post().togglePostEmoji();
    giveEmojiTheKeyboard();
}

// Acts at most once for each opening, because the flag is cleared before anything else happens.
void PostCard::giveEmojiTheKeyboard()
{
    if (!m_emojiTakesKeyboard || !m_emoji || !m_emoji->isVisible())
        return;
    m_emojiTakesKeyboard = false;
    if (!m_emojiButton->hasFocus())
        return; // moved on meanwhile
    // Opened from the keyboard: the panel takes it, laid out first so that
    // the views around scroll to where it is drawn, and gives it back to
    // the button when it closes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    FocusReturn::setOpener(m_emoji, m_emojiButton);
    FocusReturn::focusFirstControl(m_emoji);
}

// Sends the typed comment through the topic part with this card's index, or through the post part
// in the post view.
void PostCard::send()
{
    if (!m_state)
        return;
    if (m_mode == Mode::Topic)
        m_state->topic().sendTopicComment(m_index);
    else
        m_state->post().sendPostComment();
}

// An empty URL sends nothing. Otherwise it takes the same path as send, with the GIF's preview URL
// added.
void PostCard::sendGif(const QString &previewGifUrl)
{
    if (!m_state || previewGifUrl.isEmpty())
        return;
    qCDebug(lcDebugConsole).noquote() << previewGifUrl;
    if (m_mode == Mode::Topic)
        m_state->topic().sendTopicComment(m_index, previewGifUrl);
    else
        m_state->post().sendPostComment(previewGifUrl);
}

// The picker is awaited in a coroutine that holds a guarded pointer, so a card destroyed while the
// picker is open sends nothing. Nothing is sent when no item comes back.
void PostCard::pickGif()
{
    [](QPointer<PostCard> self) -> QCoro::Task<> {
        const std::optional<giphy::GiphyObject> item = co_await giphy::Giphy::getGif(self);
        if (self && item)
            self->sendGif(item->previewGifUrl());
    }(this);
}

// A left press on the author line is accepted so the card receives the release. Other presses go
// to QFrame.
void PostCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_author->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

// A left release over the author line shows the author's profile, using user id 0 when it is
// missing. Other releases go to QFrame.
void PostCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_author->geometry().contains(event->position().toPoint())) {
        if (const auto shown = post(); shown && m_state)
            m_state->post().showAuthorProfile(shown->user_id.value_or(0));
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
