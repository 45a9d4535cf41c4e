#pragma once

// One notification in the bell's menu: the sender's picture (a click shows
// the sender's profile), the text (with the GIF of a GIF comment; a click
// opens the post of a comment notification), the age and a divider. A click
// elsewhere on the entry only closes the menu. The entry is a stop of Tab
// with the focus mark: Return, Enter and Space do what a click on the text
// does.

#include "model/notification_model/NotificationExploreCommunity.h"
#include "widgets/TapArea.h"

class ExplorCommunityPageState;
class MaxLinesLabel;
class NetworkImage;

class NotificationEntry : public TapArea
{
    Q_OBJECT
public:
    static constexpr int kMinimumHeight = 48;
    static constexpr int avatarSize = 30;
    static constexpr int gifSize = 40;
    // The most lines of a notification's text.
    static constexpr int titleLines = 4;

    NotificationEntry(ExplorCommunityPageState *state, const NotificationExploreCommunity &notification,
                      QWidget *parent = nullptr);

    const NotificationExploreCommunity &notification() const { return m_notification; }
    MaxLinesLabel *titleLabel() const { return m_title; }
    MaxLinesLabel *ageLabel() const { return m_age; }
    NetworkImage *gif() const { return m_gif; }
    QWidget *avatar() const { return m_avatar; }
    QWidget *textPart() const { return m_text; }

    // The three tap areas.
    void tapAvatar();
    void tapText();
    void tapElsewhere();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ExplorCommunityPageState *m_state;
    NotificationExploreCommunity m_notification;
    QWidget *m_avatar;
    QWidget *m_text;
    MaxLinesLabel *m_title;
    MaxLinesLabel *m_age;
    NetworkImage *m_gif = nullptr;
};
