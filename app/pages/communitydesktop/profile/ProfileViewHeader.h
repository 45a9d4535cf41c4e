#pragma once

// The header row of the profile page's inner views: an optional back arrow
// and the heading at the left; for the "Activities" and "Saved" views, at the
// right, the shared search field (while the page's showSearch is set) and
// the search icon, which shows or hides the field and empties it.

#include <QWidget>

#include <functional>

class IconButton;
class ProfilePageState;
class QLabel;
class QLineEdit;

class ProfileViewHeader : public QWidget
{
    Q_OBJECT
public:
    // `onSearch` runs with the text on every change of the field; without it
    // the header has no search.
    ProfileViewHeader(const QString &title, ProfilePageState *state, std::function<void()> onBack,
                      std::function<void(const QString &)> onSearch = {}, QWidget *parent = nullptr);

    void redraw();

    IconButton *backArrow() const { return m_back; }
    QLabel *heading() const { return m_heading; }
    QLineEdit *searchField() const { return m_search; }
    IconButton *searchIcon() const { return m_searchIcon; }

private:
    ProfilePageState *m_state;
    IconButton *m_back = nullptr;
    QLabel *m_heading;
    QLineEdit *m_search = nullptr;
    IconButton *m_searchIcon = nullptr;
};
