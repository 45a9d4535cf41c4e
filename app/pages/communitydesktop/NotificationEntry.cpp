#include "pages/communitydesktop/NotificationEntry.h"

#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "widgets/NetworkImage.h"
#include "widgets/PopupMenu.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/WidgetStyle.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

NotificationEntry::NotificationEntry(ExplorCommunityPageState *state, const NotificationExploreCommunity &notification,
                                     QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_notification(notification)
    , m_text(new QWidget)
    , m_title(new QLabel)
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
    m_title->setText(CommunityCardTexts::notificationTitle(notification));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(WidgetStyle::inter(13));
    textRow->addWidget(m_title, 1);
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

    auto *age = new QLabel(notification.timeago.value_or(QString()));
    age->setFont(WidgetStyle::inter(11));
    age->setStyleSheet(QStringLiteral("color: #8A8FA3;"));
    age->setContentsMargins(avatarSize + 10, 0, 0, 0);
    layout->addWidget(age);
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E4E6EE;"));
    layout->addSpacing(4);
    layout->addWidget(divider);
}

void NotificationEntry::tapAvatar()
{
    const QPointer<ExplorCommunityPageState> state(m_state);
    const qint64 userId = m_notification.user_id.value_or(0);
    PopupMenu::closeOf(this);
    if (state)
        state->showAuthorProfile(userId);
}

void NotificationEntry::tapText()
{
    // Opening the post closes the menu through the state; anything else
    // leaves it open.
    if (m_state)
        m_state->openNotification(m_notification);
}

void NotificationEntry::tapElsewhere()
{
    qDebug().noquote() << QStringLiteral("Value") + m_notification.community_con_title.value_or(QString());
    PopupMenu::closeOf(this);
}

void NotificationEntry::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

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
