/*
 * Builds one comment card: a clickable header, a body that is either a GIF or a text, and the hug
 * and helpful counters. Every action goes through the page state's post(). The lambdas hold the
 * state through QPointer, so clicks made after the state is gone do nothing. refreshBusy is called
 * once here and must be called again by the owner whenever the sending state changes. paintEvent
 * draws the rounded background from the assistant flag cached in the constructor.
 */
#include "pages/communitydesktop/CommentCard.h"

#include "global/Settings.h"
#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CounterButton.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "widgets/BusyPresses.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/NetworkImage.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Parentless; the layouts adopt each label when it is added.
MaxLinesLabel *commentCardText(const QString &value, int lines, const QFont &font)
{
    auto *label = new MaxLinesLabel(value, lines);
    label->setFont(font);
    return label;
}

} // namespace

CommentCard::CommentCard(ExplorCommunityPageState *state, const ViewCommentOfComment &comment, bool topicCard,
                         QWidget *parent)
    : QFrame(parent)
    , m_state(state)
    , m_comment(comment)
    , m_header(new QWidget(this))
    , m_name(commentCardText(comment.username.value_or(QString()), 1, WidgetStyle::inter(13, QFont::DemiBold)))
    , m_role(commentCardText(roleText(), 2, WidgetStyle::inter(11)))
    , m_hug(new CounterButton(true, this))
    , m_helpful(new CounterButton(true, this))
{
    setObjectName(QStringLiteral("commentCard"));
    // Cached once, because paintEvent reads it on every repaint.
    m_assistant = isAssistant();
    m_role->setColour(QColor(0x6B, 0x6F, 0x80));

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
    names->addWidget(m_name);
    names->addWidget(m_role);
    header->addLayout(names, 1);
    m_header->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_header);

    // Body: the GIF, or the text (long ones cut with "See more").
    const QString body = comment.comment_content.value_or(QString());
    const bool isLong = CommunityCardTexts::isLongComment(body);
    // An empty text means a GIF comment, and a missing comment_content counts as empty; m_body and
    // m_more then stay null.
    if (body.isEmpty()) {
        m_gif = new NetworkImage(QSize(gifSize, gifSize));
        m_gif->setFit(NetworkImage::Fit::Cover);
        m_gif->setCornerRadius(6);
        m_gif->setUrl(comment.gif_url.value_or(QString()));
        layout->addWidget(m_gif, 0, Qt::AlignLeft);
    } else {
        // With no state the text counts as collapsed. Line count: long and collapsed gives 10,
        // long and expanded gives all, short gives 5. For example, a 40-character text with full
        // comments off shows 10 lines and "See more".
        const bool collapsed = isLong && !(state && state->post().showFullComments());
        m_body = commentCardText(body, isLong ? (collapsed ? collapsedLines : int(MaxLinesLabel::allLines)) : shortLines,
                      WidgetStyle::inter(14));
        m_body->setSelectable(true);
        layout->addWidget(m_body);
        if (isLong) {
            m_more = new QPushButton(collapsed ? seeMoreText : seeLessText);
            m_more->setFlat(true);
            m_more->setCursor(Qt::PointingHandCursor);
            m_more->setFont(WidgetStyle::inter(13, QFont::DemiBold));
            m_more->setObjectName(QStringLiteral("seeMore"));
            // The link only flips the post-wide flag. The card reads that flag only here, at
            // construction, so it does not change its own lines or label on click.
            const QPointer<ExplorCommunityPageState> guarded(state);
            connect(m_more, &QPushButton::clicked, this, [guarded] {
                if (guarded)
                    guarded->post().toggleShowFullComments();
            });
            layout->addWidget(m_more, 0, Qt::AlignLeft);
        }
    }

    // Counters, on the right.
    auto *counters = new QHBoxLayout;
    counters->setSpacing(16);
    counters->addStretch(1);
    // Only the value 1 picks the pressed icon; a missing mark counts as 0.
    m_hug->setIconPath(comment.isHugSelected.value_or(0) == 1 ? QStringLiteral(":/assets/images/hug_pressed.png")
                                                               : QStringLiteral(":/assets/images/hug.png"));
    m_hug->setText(CommunityCardTexts::hugLabel(comment.hugCount));
    m_helpful->setIconPath(comment.isHelpSelected.value_or(0) == 1
                               ? QStringLiteral(":/assets/images/helpful_pressed.png")
                               : QStringLiteral(":/assets/images/helpful.png"));
    m_helpful->setText(CommunityCardTexts::helpfulLabel(comment.helpfulCount));
    // In a topic card, a GIF or long comment's helpful counter takes clicks on its icon only.
    m_helpful->setIconOnlyClicks(topicCard && (body.isEmpty() || isLong));
    counters->addWidget(m_hug);
    counters->addWidget(m_helpful);
    layout->addLayout(counters);
    refreshBusy();

    const QPointer<ExplorCommunityPageState> guarded(state);
    // Each lambda holds its own copy of the comment, so a click sends the record the card was
    // built with.
    connect(m_hug, &QAbstractButton::clicked, this, [guarded, comment] {
        if (guarded)
            guarded->post().onClickSubHugAddRemove(comment);
    });
    connect(m_helpful, &QAbstractButton::clicked, this, [guarded, comment] {
        if (guarded)
            guarded->post().onClickSubHelpAddRemove(comment);
    });
}

void CommentCard::refreshBusy()
{
    // Without a state the counters are left as they are.
    if (!m_state)
        return;
    // A missing id is looked up as 0.
    const qint64 id = m_comment.conversation_comments_id.value_or(0);
    // Busy, not disabled: the pressed control keeps the keyboard.
    BusyPresses::setBusy(m_hug, m_state->isSending(ExplorCommunityPageState::Send::CommentHug, id));
    BusyPresses::setBusy(m_helpful, m_state->isSending(ExplorCommunityPageState::Send::CommentHelpful, id));
}

bool CommentCard::isAssistant() const
{
    bool ok = false;
    // A setting that is not a number makes no comment the assistant's.
    const qint64 assistant = Settings::assistantAccountId().toLongLong(&ok);
    return ok && m_comment.user_id == assistant;
}

QString CommentCard::roleText() const
{
    // Role, a space, the stage (which ends in " . " or is ". " for the assistant), then the long
    // date, all run together.
    return CommunityCardTexts::commentRole(m_comment) + QLatin1Char(' ') + CommunityCardTexts::commentStage(m_comment)
        + CommunityCardTexts::longDate(m_comment.comment_date);
}

QString CommentCard::bodyText() const
{
    // Empty for a GIF comment.
    return m_body ? m_body->text() : QString();
}

void CommentCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Only the rounded fill is painted; the QFrame base paint is not called, so no frame is drawn.
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, QColor::fromRgba(m_assistant ? assistantBackground : otherBackground));
}

void CommentCard::mousePressEvent(QMouseEvent *event)
{
    // m_header is a direct child, so its geometry is in the card's coordinates, the same as the
    // event position. A left press on it is accepted and not passed on; the profile opens on the
    // release.
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void CommentCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release inside the header opens the profile of user_id, or 0 when it is missing; the
    // release is passed on to the base either way.
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint()) && m_state)
        m_state->post().showAuthorProfile(m_comment.user_id.value_or(0));
    QFrame::mouseReleaseEvent(event);
}
