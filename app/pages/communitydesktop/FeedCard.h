#pragma once

// One post of the feed list, in short: its topic, its title and the first
// lines of its text (cut with an ellipsis; the post view shows them all),
// its picture, its date and comment count, and a divider. A click on it (not
// a text selection) opens the post; so do Return, Enter and Space while it
// has the keyboard (it is a stop of Tab and shows the focus mark).

#include "model/explorcommunity/ExploreCommunityList.h"
#include "widgets/TapArea.h"

class ExplorCommunityPageState;
class MaxLinesLabel;
class PlainLabel;
class PostPicture;

class FeedCard : public TapArea
{
    Q_OBJECT
public:
    // The most lines of the title and of the text a card shows.
    static constexpr int titleLines = 3;
    static constexpr int contentLines = 5;

    FeedCard(ExplorCommunityPageState *state, const ExploreCommunityList &post, QWidget *parent = nullptr);
    ~FeedCard() override;

    const ExploreCommunityList &post() const { return m_post; }
    MaxLinesLabel *topicLabel() const { return m_topic; }
    MaxLinesLabel *titleLabel() const { return m_title; }
    MaxLinesLabel *contentLabel() const { return m_content; }
    MaxLinesLabel *dateLabel() const { return m_date; }
    PlainLabel *countLabel() const { return m_count; }
    PostPicture *picture() const { return m_picture; }

    // What a click on the card does.
    void open();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ExplorCommunityPageState *m_state;
    ExploreCommunityList m_post;
    MaxLinesLabel *m_topic;
    MaxLinesLabel *m_title;
    MaxLinesLabel *m_content;
    PostPicture *m_picture;
    MaxLinesLabel *m_date;
    PlainLabel *m_count;
    QPoint m_pressAt;
};
