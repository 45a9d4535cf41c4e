#pragma once

// One comment under a post: the writer's picture, name, role, stage and
// date (a click shows the writer's profile), the text or the GIF, and the
// hug and helpful counters (busy while their mark is on its way). The
// assistant's comments stand on warm white, the others on light grey. Long
// texts (30 characters or more) are cut to ten lines with "See more", which
// expands every long comment of the page; a text of any length is laid out
// only as far as it shows.

#include "model/response_comment/ViewCommentOfComment.h"

#include <QFrame>

class CounterButton;
class ExplorCommunityPageState;
class MaxLinesLabel;
class NetworkImage;
class QPushButton;

class CommentCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int gifSize = 80;
    static constexpr int shortLines = 5;
    static constexpr int collapsedLines = 10;
    static constexpr QRgb assistantBackground = 0xFFFFFCF9;
    static constexpr QRgb otherBackground = 0xFFF2F3F5;
    static inline const QString seeMoreText = QStringLiteral("See more");
    static inline const QString seeLessText = QStringLiteral("See less");

    // `topicCard`: in a topic card only the helpful icon of a GIF or long
    // comment takes the tap, not the count beside it.
    CommentCard(ExplorCommunityPageState *state, const ViewCommentOfComment &comment, bool topicCard,
                QWidget *parent = nullptr);

    const ViewCommentOfComment &comment() const { return m_comment; }
    bool isAssistant() const;
    QString roleText() const;
    QString bodyText() const;
    MaxLinesLabel *nameLabel() const { return m_name; }
    MaxLinesLabel *roleLabel() const { return m_role; }
    // The text; null for a GIF comment.
    MaxLinesLabel *bodyLabel() const { return m_body; }
    // The "See more" / "See less" link; null for a short or GIF comment.
    QPushButton *moreLink() const { return m_more; }
    NetworkImage *gif() const { return m_gif; }
    CounterButton *hugButton() const { return m_hug; }
    CounterButton *helpfulButton() const { return m_helpful; }

    // The counters look busy while their mark is on its way.
    void refreshBusy();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ExplorCommunityPageState *m_state;
    ViewCommentOfComment m_comment;
    QWidget *m_header;
    MaxLinesLabel *m_name;
    MaxLinesLabel *m_role;
    MaxLinesLabel *m_body = nullptr;
    NetworkImage *m_gif = nullptr;
    QPushButton *m_more = nullptr;
    CounterButton *m_hug;
    CounterButton *m_helpful;
    bool m_assistant = false;
};
