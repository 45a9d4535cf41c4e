/*
 * A clickable chip for one topic: its label is the topic's display name with each "&" doubled, and
 * a click asks the state's topic part to open the topic by its raw tag name, an empty one when the
 * tag has no name.
 */
#include "pages/communitydesktop/TopicChip.h"

#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "widgets/WidgetStyle.h"

TopicChip::TopicChip(ExplorCommunityPageState *state, const TagList &tag, QWidget *parent)
    // The name as written: an "&" is no shortcut mark.
    : QPushButton(CommunityCardTexts::topicName(tag.tag_name.value_or(QString())).replace(u'&', QStringLiteral("&&")),
                  parent)
    , m_state(state)
    , m_tag(tag)
{
    setCursor(Qt::PointingHandCursor);
    setFont(WidgetStyle::inter(13));
    setStyleSheet(QStringLiteral("QPushButton { background: #ECEEF5; color: #444C85; border: none; border-radius: 15px; "
                                 "padding: 6px 14px; }"
                                 "QPushButton:hover { background: #DDE0EE; }"));
    // The state is held by a QPointer, so a click after the page state is gone does nothing.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_state)
            m_state->topic().openTopic(m_tag.tag_name.value_or(QString()));
    });
}
