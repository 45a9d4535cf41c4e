#include "pages/communitydesktop/CommentCard.h"

#include "global/Settings.h"
#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CounterButton.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "widgets/NetworkImage.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *selectable(const QString &text, const QFont &font)
{
    auto *label = new QLabel(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

} // namespace

CommentCard::CommentCard(ExplorCommunityPageState *state, const ViewCommentOfComment &comment, bool topicCard,
                         QWidget *parent)
    : QFrame(parent)
    , m_state(state)
    , m_comment(comment)
    , m_header(new QWidget(this))
    , m_hug(new CounterButton(true, this))
    , m_helpful(new CounterButton(true, this))
{
    setObjectName(QStringLiteral("commentCard"));
    const QColor background = QColor::fromRgba(isAssistant() ? assistantBackground : otherBackground);
    setStyleSheet(QStringLiteral("QFrame#commentCard { background: %1; border-radius: 8px; }").arg(background.name()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->setSpacing(6);

    // Header: a click on it shows the writer's profile.
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    auto *avatar = new ProfileAvatar(30);
    avatar->setPhoto(comment.photo_url);
    header->addWidget(avatar, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    auto *name = new QLabel(comment.username.value_or(QString()));
    name->setFont(WidgetStyle::inter(13, QFont::DemiBold));
    names->addWidget(name);
    m_role = new QLabel(roleText());
    m_role->setFont(WidgetStyle::inter(11));
    m_role->setStyleSheet(QStringLiteral("color: #6B6F80;"));
    names->addWidget(m_role);
    header->addLayout(names, 1);
    m_header->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_header);

    // Body: the GIF, or the text (long ones cut with "See more").
    const QString text = comment.comment_content.value_or(QString());
    const bool isLong = CommunityCardTexts::isLongComment(text);
    if (text.isEmpty()) {
        m_gif = new NetworkImage(QSize(gifSize, gifSize));
        m_gif->setFit(NetworkImage::Fit::Cover);
        m_gif->setCornerRadius(6);
        m_gif->setUrl(comment.gif_url.value_or(QString()));
        layout->addWidget(m_gif, 0, Qt::AlignLeft);
    } else {
        m_body = selectable(text, WidgetStyle::inter(14));
        const int lineHeight = m_body->fontMetrics().lineSpacing();
        const bool collapsed = isLong && !(state && state->showFullComments());
        m_body->setMaximumHeight(collapsed ? collapsedLines * lineHeight + 2 : (isLong ? QWIDGETSIZE_MAX : 5 * lineHeight + 2));
        layout->addWidget(m_body);
        if (isLong) {
            m_more = new QPushButton(collapsed ? seeMoreText : seeLessText);
            m_more->setFlat(true);
            m_more->setCursor(Qt::PointingHandCursor);
            m_more->setFont(WidgetStyle::inter(13, QFont::DemiBold));
            m_more->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #444C85; padding: 0; text-align: left; }"));
            const QPointer<ExplorCommunityPageState> guarded(state);
            connect(m_more, &QPushButton::clicked, this, [guarded] {
                if (guarded)
                    guarded->toggleShowFullComments();
            });
            layout->addWidget(m_more, 0, Qt::AlignLeft);
        }
    }

    // Counters, on the right.
    auto *counters = new QHBoxLayout;
    counters->setSpacing(16);
    counters->addStretch(1);
    m_hug->setIconPath(comment.isHugSelected.value_or(0) == 1 ? QStringLiteral(":/assets/images/hug_pressed.png")
                                                               : QStringLiteral(":/assets/images/hug.png"));
    m_hug->setText(CommunityCardTexts::hugLabel(comment.hugCount));
    m_helpful->setIconPath(comment.isHelpSelected.value_or(0) == 1
                               ? QStringLiteral(":/assets/images/helpful_pressed.png")
                               : QStringLiteral(":/assets/images/helpful.png"));
    m_helpful->setText(CommunityCardTexts::helpfulLabel(comment.helpfulCount));
    m_helpful->setIconOnlyClicks(topicCard && (text.isEmpty() || isLong));
    counters->addWidget(m_hug);
    counters->addWidget(m_helpful);
    layout->addLayout(counters);

    const QPointer<ExplorCommunityPageState> guarded(state);
    connect(m_hug, &QAbstractButton::clicked, this, [guarded, comment] {
        if (guarded)
            guarded->onClickSubHugAddRemove(comment);
    });
    connect(m_helpful, &QAbstractButton::clicked, this, [guarded, comment] {
        if (guarded)
            guarded->onClickSubHelpAddRemove(comment);
    });
}

bool CommentCard::isAssistant() const
{
    bool ok = false;
    const qint64 assistant = Settings::assistantAccountId().toLongLong(&ok);
    return ok && m_comment.user_id == assistant;
}

QString CommentCard::roleText() const
{
    return CommunityCardTexts::commentRole(m_comment) + QLatin1Char(' ') + CommunityCardTexts::commentStage(m_comment)
        + CommunityCardTexts::longDate(m_comment.comment_date);
}

QString CommentCard::bodyText() const
{
    return m_body ? m_body->text() : QString();
}

void CommentCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void CommentCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint()) && m_state)
        m_state->showAuthorProfile(m_comment.user_id.value_or(0));
    QFrame::mouseReleaseEvent(event);
}
