/*
 * Lays out one notification: a row with the avatar and a text part (title plus an optional GIF
 * thumbnail), the age under the text, and a divider. A left release is routed by where it lands:
 * the avatar goes to tapAvatar, the text part to tapText, and anywhere else in the entry to
 * tapElsewhere. The keyboard tap queues tapText. Each action goes through the notifications or
 * post part of the page state, and the entry keeps its own copy of the notification.
 */
#include "pages/communitydesktop/NotificationEntry.h"

#include "global/DebugConsole.h"
#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CommunityNotificationsState.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "widgets/ListParts.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/NetworkImage.h"
#include "widgets/PopupMenu.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

NotificationEntry::NotificationEntry(ExplorCommunityPageState *state, const NotificationExploreCommunity &notification,
                                     QWidget *parent)
    : TapArea({}, parent)
    , m_state(state)
    , m_notification(notification)
    , m_text(new QWidget)
    , m_title(new MaxLinesLabel(CommunityCardTexts::notificationTitle(notification), titleLines))
    , m_age(new MaxLinesLabel(notification.timeago.value_or(QString()), 1))
{
    setMinimumHeight(kMinimumHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 0);
    layout->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *avatar = new ProfileAvatar(avatarSize);
    avatar->setPhoto(notification.photo_url);
    avatar->setCursor(Qt::PointingHandCursor);
    m_avatar = avatar;
    row->addWidget(avatar, 0, Qt::AlignTop);

    auto *textRow = new QHBoxLayout(m_text);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(8);
    m_title->setFont(WidgetStyle::inter(13));
    textRow->addWidget(m_title, 1);
    // The thumbnail is made only for a notification with a GIF URL. Otherwise m_gif stays null and
    // gif() returns nullptr.
    const QString gif = notification.gif_url.value_or(QString());
    if (!gif.isEmpty()) {
        m_gif = new NetworkImage(QSize(gifSize, gifSize));
        m_gif->setFit(NetworkImage::Fit::Cover);
        m_gif->setCornerRadius(4);
        m_gif->setUrl(gif);
        textRow->addWidget(m_gif, 0, Qt::AlignTop);
    }
    m_text->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_text, 1);
    layout->addLayout(row);

    m_age->setFont(WidgetStyle::inter(11));
    m_age->setColour(QColor(0x8A, 0x8F, 0xA3));
    auto *ageRow = new QHBoxLayout;
    // Indents the age by the avatar's width plus the row spacing (30 + 10 = 40), so it lines up
    // under the text.
    ageRow->addSpacing(avatarSize + 10);
    ageRow->addWidget(m_age, 1);
    layout->addLayout(ageRow);
    layout->addSpacing(4);
    layout->addWidget(listDivider());
    // Opening the post closes the menu that holds the entry: after the key.
    setOnTap([this] { QMetaObject::invokeMethod(this, &NotificationEntry::tapText, Qt::QueuedConnection); });
    unsetCursor(); // the hand is over the avatar and the text only
}

// The state and user id are read into locals before PopupMenu::closeOf, and nothing after that
// call touches the entry's members. A missing user id becomes 0.
void NotificationEntry::tapAvatar()
{
    const QPointer<ExplorCommunityPageState> state(m_state);
    const qint64 userId = m_notification.user_id.value_or(0);
    PopupMenu::closeOf(this);
    if (state)
        state->post().showAuthorProfile(userId);
}

void NotificationEntry::tapText()
{
    // Opening the post closes the menu through the state; anything else
    // leaves it open.
    if (m_state)
        m_state->notifications().openNotification(m_notification);
}

// Closes the menu without opening anything, after writing the title to the debug console.
void NotificationEntry::tapElsewhere()
{
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("Value") + m_notification.community_con_title.value_or(QString());
    PopupMenu::closeOf(this);
}

// Accepts every press from any button, so the release comes to this entry.
void NotificationEntry::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

// Ignores other buttons and releases that end outside the entry. The avatar and text part are laid
// out inside this entry, so their geometries share the event's coordinates. The avatar is tested
// first, and a release on the GIF counts as the text because the GIF sits inside m_text.
void NotificationEntry::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const QPoint at = event->position().toPoint();
    if (m_avatar->geometry().contains(at))
        tapAvatar();
    else if (m_text->geometry().contains(at))
        tapText();
    else
        tapElsewhere();
}
