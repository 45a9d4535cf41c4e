#pragma once

// A whole post with everything a reader does with it: the author line (a
// click shows the author's profile), the post menu (save, and for one's own
// post "Share", "Edit" and "Delete"), title, text and picture, the hug,
// helpful and comment counters, the comment composer with its emoji panel
// and GIF picker, the comments link and the comments.
//
// The same card serves the topic view (card i shows element i of the
// state's tagPostList, with its own comment field and emoji flag) and the
// post view (element 0, the post view's field and flag). It draws from the
// state on refresh(); its text fields stay, so typing survives a redraw.
// The post's text, of any length, shows in a box of at most five lines that
// scrolls within itself. A button whose request is on its way looks busy.

#include "model/explorcommunitytag/ExploreCommunityListTag.h"

#include <QFrame>
#include <QPointer>

class CommentCard;
class CounterButton;
class EmojiPicker;
class ExplorCommunityPageState;
class MaxLinesLabel;
class PopupMenu;
class PostPicture;
class ScrollingText;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TextEditingController;

class PostCard : public QFrame
{
    Q_OBJECT
public:
    enum class Mode { Topic, Post };

    static constexpr int commentLimit = 4000;
    // The lines of the post's text shown at once.
    static constexpr int contentLines = 5;
    static inline const QString commentHint = QStringLiteral("Write Comment");

    PostCard(ExplorCommunityPageState *state, Mode mode, int index, QWidget *parent = nullptr);

    // The look of post cards and their comment cards: set once on what
    // holds them (the topic list, the post view), not on every card.
    static QString styleSheet();

    Mode mode() const { return m_mode; }
    int index() const { return m_index; }
    // The post shown; none when the index is out of the list.
    std::optional<ExploreCommunityListTag> post() const;

    // Draws the post from the state again.
    void refresh();

    // Parts (tests and screenshots).
    MaxLinesLabel *nameLabel() const { return m_name; }
    MaxLinesLabel *roleLabel() const { return m_role; }
    MaxLinesLabel *titleLabel() const { return m_title; }
    ScrollingText *contentView() const { return m_content; }
    PostPicture *picture() const { return m_picture; }
    CounterButton *hugButton() const { return m_hug; }
    CounterButton *helpfulButton() const { return m_helpful; }
    CounterButton *commentCounter() const { return m_comments; }
    QToolButton *menuButton() const { return m_menuButton; }
    QToolButton *gifButton() const { return m_gifButton; }
    QToolButton *emojiButton() const { return m_emojiButton; }
    QPushButton *sendButton() const { return m_send; }
    QWidget *commentField() const { return m_field; }
    EmojiPicker *emojiPanel() const { return m_emoji; }
    QPushButton *commentsLink() const { return m_link; }
    QList<CommentCard *> commentCards() const;
    PopupMenu *openMenu() const { return m_menu; }

    // The post menu's entries as they would be offered now.
    QStringList menuTexts() const;
    // Opens the post menu under its button.
    void openPostMenu();
    // The GIF button's flow with a chosen item's preview address (tests).
    void sendGif(const QString &previewGifUrl);

signals:
    void menuOpened(PopupMenu *menu);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TextEditingController *controller() const;
    bool emojiShown() const;
    void toggleEmoji();
    // The emoji panel opened from its button with the keyboard takes it once
    // shown.
    void giveEmojiTheKeyboard();
    void send();
    void pickGif();
    void rebuildComments(const ExploreCommunityListTag &post);
    void refreshBusy(const ExploreCommunityListTag &post);

    QPointer<ExplorCommunityPageState> m_state;
    Mode m_mode;
    int m_index;

    QWidget *m_author;
    QWidget *m_avatar;
    MaxLinesLabel *m_name;
    MaxLinesLabel *m_role;
    QToolButton *m_menuButton;
    MaxLinesLabel *m_title;
    ScrollingText *m_content;
    PostPicture *m_picture;
    CounterButton *m_hug;
    CounterButton *m_helpful;
    CounterButton *m_comments;
    QVBoxLayout *m_emojiHolder;
    EmojiPicker *m_emoji = nullptr;
    bool m_emojiTakesKeyboard = false;
    QWidget *m_field;
    QToolButton *m_gifButton;
    QToolButton *m_emojiButton;
    QPushButton *m_send;
    QPushButton *m_link;
    QWidget *m_commentBox;
    QVBoxLayout *m_commentLayout;
    QString m_commentsShown; // what the comment cards were made from
    QPointer<PopupMenu> m_menu;
};
