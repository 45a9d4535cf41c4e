#pragma once

// The "Activities" view of "My Health Profile": the header with the search,
// the tabs "You" and "From community", and the list of the selected tab's
// stream. An entry of "You" starts with a small icon for its kind, an entry
// of "From community" with the person's picture; then the text (with its GIF
// when it has one) and its age. Pulling the list down fetches it again.

#include "bloc/CommunityYouFromBloc.h"

#include <QWidget>

class ProfilePageState;
class QTabBar;
class RefreshList;
class SearchHeader;
class StreamStateView;

class ProfileActivitiesView : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileActivitiesView(ProfilePageState *state, QWidget *parent = nullptr);

    void redraw();
    // Shows a value of the stream of a tab (0 "You", 1 "From community").
    void showValue(int tab, const CommunityYouFromBloc::Value &value);

    static QString emptyText() { return QStringLiteral("No activity from community"); }
    // The icon of an entry of "You" by its photo_url; empty for the add-circle mark.
    static QString kindIcon(const QString &photoUrl);
    // The text of an entry: with a GIF, the two-character text "“”" removed.
    // A sentence of the server's around members' names and titles: the
    // direction controls that would reach past them are neutralised.
    static QString entryText(const Msglst &entry);

    SearchHeader *header() const { return m_header; }
    QTabBar *tabs() const { return m_tabs; }
    RefreshList *list() const { return m_list; }
    StreamStateView *content() const { return m_content; }

protected:
    // Up and Down from row to row of the list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *build(int tab, const ResponseFromActivity &answer);
    void refresh();

    ProfilePageState *m_state;
    SearchHeader *m_header;
    QTabBar *m_tabs;
    RefreshList *m_list;
    StreamStateView *m_content;
};
