#pragma once

// One post of the feed list, in short: its topic, title, text and picture,
// its date and comment count, and a divider. A click on it (not a text
// selection) opens the post.

#include "model/explorcommunity/ExploreCommunityList.h"

#include <QWidget>

class ExplorCommunityPageState;
class PostPicture;
class QLabel;

class FeedCard : public QWidget
{
    Q_OBJECT
public:
    FeedCard(ExplorCommunityPageState *state, const ExploreCommunityList &post, QWidget *parent = nullptr);

    const ExploreCommunityList &post() const { return m_post; }
    QLabel *topicLabel() const { return m_topic; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *contentLabel() const { return m_content; }
    QLabel *dateLabel() const { return m_date; }
    QLabel *countLabel() const { return m_count; }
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
    QLabel *m_topic;
    QLabel *m_title;
    QLabel *m_content;
    PostPicture *m_picture;
    QLabel *m_date;
    QLabel *m_count;
    QPoint m_pressAt;
};
