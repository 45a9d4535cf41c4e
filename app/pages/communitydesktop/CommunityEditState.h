#pragma once

// The explore-community page's edit dialog of a post without widgets: its
// fields and sending the edit. A part of ExplorCommunityPageState, which
// composes it.

#include "model/explorcommunitytag/ExploreCommunityListTag.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

class ExplorCommunityPageState;

class CommunityEditState : public QObject
{
    Q_OBJECT
public:
    explicit CommunityEditState(ExplorCommunityPageState &page);

    // The edit dialog of a post (openDialogEdit ... onEditClick).
    bool editDialogOpen() const { return m_editPost.has_value(); }
    const std::optional<ExploreCommunityListTag> &editPost() const { return m_editPost; }
    TextEditingController editTitleController;
    TextEditingController editContentController;

    // Opens with the post's texts, closes without saving, and the pencil,
    // which sends the edit.
    void openDialogEdit(const ExploreCommunityListTag &post);
    void closeEditDialog();
    QCoro::Task<> onEditClick();

signals:
    // The edit dialog opens or closes.
    void editDialogChanged(bool open);

private:
    ExplorCommunityPageState &m_page;
    std::optional<ExploreCommunityListTag> m_editPost;
};
