#pragma once

// The "Saved" view of "My Health Profile": the header with the search and
// the saved items (common issues and community posts) from the page's saved
// stream: the picture, the title in bold, the description cut after five
// lines, and the "more" button, whose menu holds "Remove" (greyed while a
// removal is on its way) and a greyed "Share". Pulling the list down fetches
// it again.

#include "bloc/SaveProfileBloc.h"

#include "widgets/PopupMenu.h"

#include <QPointer>
#include <QWidget>

class ProfilePageState;
class RefreshList;
class SearchHeader;
class StreamStateView;

class ProfileSavedView : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileSavedView(ProfilePageState *state, QWidget *parent = nullptr);

    void redraw();
    void showValue(const SaveProfileBloc::Value &value);
    // Closes the item menu that is open, if any.
    void closeMenu();

    static QString emptyText() { return QStringLiteral("No Saved Result Found"); }

    SearchHeader *header() const { return m_header; }
    RefreshList *list() const { return m_list; }
    StreamStateView *content() const { return m_content; }
    // The open item menu (null when none is open).
    PopupMenu *openMenu() const { return m_menu; }
    // Opens the menu of the entry at `index` (as its "more" button does).
    void openMenuFor(int index);

private:
    QWidget *build(const ResponseProfileSaveList &answer);

    ProfilePageState *m_state;
    SearchHeader *m_header;
    RefreshList *m_list;
    StreamStateView *m_content;
    std::vector<response_save_profile::Data> m_items;
    QList<QWidget *> m_moreButtons;
    QPointer<PopupMenu> m_menu;
    QPointer<QWidget> m_removeRow;
};
