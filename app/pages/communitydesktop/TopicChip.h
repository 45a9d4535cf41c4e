#pragma once

// A topic of the topic bar: a rounded chip with the topic's name that opens
// the topic.

#include "model/tag_model/TagList.h"

#include <QPushButton>
#include <QPointer>

class ExplorCommunityPageState;

class TopicChip : public QPushButton
{
    Q_OBJECT
public:
    TopicChip(ExplorCommunityPageState *state, const TagList &tag, QWidget *parent = nullptr);

    const TagList &tag() const { return m_tag; }

private:
    QPointer<ExplorCommunityPageState> m_state;
    TagList m_tag;
};
