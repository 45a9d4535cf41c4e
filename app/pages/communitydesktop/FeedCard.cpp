#include "pages/communitydesktop/FeedCard.h"

#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/PostPicture.h"
#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QLabel *text(const QString &value, const QFont &font, bool selectable, const QString &style = {})
{
    auto *label = new QLabel(value);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

} // namespace

FeedCard::FeedCard(ExplorCommunityPageState *state, const ExploreCommunityList &post, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_post(post)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 14, 4, 0);
    layout->setSpacing(8);

    auto *topicRow = new QHBoxLayout;
    topicRow->setSpacing(8);
    auto *square = new QFrame;
    square->setFixedSize(8, 8);
    square->setStyleSheet(QStringLiteral("background: #9E9E9E;"));
    topicRow->addWidget(square, 0, Qt::AlignVCenter);
    m_topic = text(post.tag_name.value_or(QString()), WidgetStyle::inter(12), false, QStringLiteral("color: #6B6F80;"));
    m_topic->setWordWrap(false);
    topicRow->addWidget(m_topic, 1);
    layout->addLayout(topicRow);

    const QString title = post.community_con_title.value_or(QString());
    m_title = text(title, WidgetStyle::inter(19, QFont::DemiBold), true);
    m_title->setVisible(!title.isEmpty());
    layout->addWidget(m_title);
    m_content = text(post.community_con_content.value_or(QString()), WidgetStyle::inter(14), true,
                     QStringLiteral("color: #333;"));
    layout->addWidget(m_content);

    m_picture = new PostPicture(state, true);
    layout->addWidget(m_picture, 0, Qt::AlignLeft);
    m_picture->setPicture(post.community_con_img_post.value_or(QString()));

    auto *footer = new QHBoxLayout;
    m_date = text(CommunityCardTexts::shortDate(post.community_con_date), WidgetStyle::inter(12), false,
                  QStringLiteral("color: #6B6F80;"));
    m_count = text(CommunityCardTexts::feedCommentCount(post.countComment), WidgetStyle::inter(12), false,
                   QStringLiteral("color: #6B6F80;"));
    m_date->setWordWrap(false);
    m_count->setWordWrap(false);
    footer->addWidget(m_date);
    footer->addStretch(1);
    footer->addWidget(m_count);
    layout->addLayout(footer);

    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E4E6EE;"));
    layout->addSpacing(6);
    layout->addWidget(divider);

    setCursor(Qt::PointingHandCursor);
    // A click on the selectable texts opens the post too, unless it selected.
    for (QLabel *label : {m_title, m_content})
        label->installEventFilter(this);
}

void FeedCard::open()
{
    if (m_state)
        m_state->openPost(m_post);
}

bool FeedCard::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && event->type() == QEvent::MouseButtonPress)
        m_pressAt = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    if (label && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool click = (mouse->globalPosition().toPoint() - m_pressAt).manhattanLength() < 4;
        if (mouse->button() == Qt::LeftButton && click && !label->hasSelectedText())
            QMetaObject::invokeMethod(this, &FeedCard::open, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void FeedCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void FeedCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QMetaObject::invokeMethod(this, &FeedCard::open, Qt::QueuedConnection);
    QWidget::mouseReleaseEvent(event);
}
