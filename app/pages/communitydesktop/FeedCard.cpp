/*
 * Builds one feed card as a vertical column: a topic row with a grey square, the title and text
 * cut to their line limits, the post's picture, a footer with the short date and comment count,
 * and a divider. The card keeps its own copy of the post and opens it through the post part of the
 * page state. Three paths lead to open: the TapArea tap callback, a left release on the card, and
 * a left release on the title or text caught by the event filter. Each path queues the call
 * instead of making it at once.
 */
#include "pages/communitydesktop/FeedCard.h"

#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/PostPicture.h"
#include "widgets/ListParts.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <optional>

namespace {

const QColor secondaryText(0x6B, 0x6F, 0x80);

// Makes a MaxLinesLabel that shows at most the given number of lines in the given font. setColour
// is called only when a colour is passed.
MaxLinesLabel *feedCardText(const QString &value, int lines, const QFont &font, bool selectable,
                    const std::optional<QColor> &colour = std::nullopt)
{
    auto *label = new MaxLinesLabel(value, lines);
    label->setFont(font);
    if (colour)
        label->setColour(*colour);
    label->setSelectable(selectable);
    return label;
}

// The topic's small square.
class Swatch : public QWidget
{
public:
    explicit Swatch(const QColor &colour)
        : m_colour(colour)
    {
    }

protected:
    // Fills the whole widget with its colour; the caller sets the size (8 by 8 in the card).
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

} // namespace

FeedCard::FeedCard(ExplorCommunityPageState *state, const ExploreCommunityList &post, QWidget *parent)
    : TapArea({}, parent)
    , m_state(state)
    , m_post(post)
{
    auto *layout = new QVBoxLayout(this);
    // The bottom margin is 0, so the divider added last is the card's lower edge.
    layout->setContentsMargins(4, 14, 4, 0);
    layout->setSpacing(8);

    auto *topicRow = new QHBoxLayout;
    topicRow->setSpacing(8);
    auto *square = new Swatch(QColor(0x9E, 0x9E, 0x9E));
    square->setFixedSize(8, 8);
    topicRow->addWidget(square, 0, Qt::AlignVCenter);
    // A missing topic becomes an empty one-line text.
    m_topic = feedCardText(post.tag_name.value_or(QString()), 1, WidgetStyle::inter(12), false, secondaryText);
    topicRow->addWidget(m_topic, 1);
    layout->addLayout(topicRow);

    const QString title = post.community_con_title.value_or(QString());
    m_title = feedCardText(title, titleLines, WidgetStyle::inter(19, QFont::DemiBold), true);
    // In the card before it is hidden or shown: shown without a parent, it
    // would be a window of its own, and take the activation from the
    // program's window.
    layout->addWidget(m_title);
    // Without a title, its row is hidden and the text follows the topic row directly.
    m_title->setVisible(!title.isEmpty());
    m_content = feedCardText(post.community_con_content.value_or(QString()), contentLines, WidgetStyle::inter(14), true,
                     QColor(0x33, 0x33, 0x33));
    layout->addWidget(m_content);

    m_picture = new PostPicture(state, true);
    layout->addWidget(m_picture, 0, Qt::AlignLeft);
    m_picture->setPicture(post.community_con_img_post.value_or(QString()));

    auto *footer = new QHBoxLayout;
    m_date = feedCardText(CommunityCardTexts::shortDate(post.community_con_date), 1, WidgetStyle::inter(12), false, secondaryText);
    // The count is a PlainLabel with no line limit and keeps its own width, while the date takes
    // the stretch (next lines).
    m_count = plainLabel(CommunityCardTexts::feedCommentCount(post.countComment), WidgetStyle::inter(12), secondaryText,
                         nullptr);
    footer->addWidget(m_date, 1);
    footer->addWidget(m_count);
    layout->addLayout(footer);

    layout->addSpacing(6);
    layout->addWidget(listDivider());

    // The keyboard's press, after the key's own handling (opening the post
    // replaces the list that holds the card).
    setOnTap([this] { QMetaObject::invokeMethod(this, &FeedCard::open, Qt::QueuedConnection); });
    // A click on the selectable texts opens the post too, unless it selected.
    for (MaxLinesLabel *label : {m_title, m_content})
        label->installEventFilter(this);
}

FeedCard::~FeedCard()
{
    // The texts outlive this part of the card while it is deleted.
    for (MaxLinesLabel *label : {m_title, m_content})
        label->removeEventFilter(this);
}

// Does nothing without a state. m_post is the copy taken at construction, so later changes in the
// list do not reach it.
void FeedCard::open()
{
    if (m_state)
        m_state->post().openPost(m_post);
}

// Turns a short left click on the title or text into opening the post. The press point is kept in
// global coordinates. For example, a press at (100, 50) and a release at (102, 51) give a
// Manhattan length of 3, which is under 4, so this is a click; a release at (103, 51) gives 4 and
// is not. A release with text selected leaves the post closed. The event always goes on to the
// label.
bool FeedCard::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<MaxLinesLabel *>(watched);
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

// Accepting the left press makes the card receive the matching release. Other buttons go to the
// base handler.
void FeedCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

// Opens only when the left button comes up inside the card, so a drag off the card cancels. The
// base handler still runs.
void FeedCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QMetaObject::invokeMethod(this, &FeedCard::open, Qt::QueuedConnection);
    QWidget::mouseReleaseEvent(event);
}
