#pragma once

// The header of a list page: its title at the left (after a back arrow when
// the page has a way back) and, at the right, a search field (shown only
// while the page says so) followed by the search icon. Showing the field puts
// the keyboard focus into it, so the first keystrokes search. The field's
// text lives in the page's TextEditingController; a header without one has
// no search.

#include <QWidget>

#include <functional>

class BoundLineEdit;
class IconButton;
class QHBoxLayout;
class QLabel;
class QToolButton;
class TextEditingController;

class SearchHeader : public QWidget
{
    Q_OBJECT
public:
    SearchHeader(const QString &title, TextEditingController *search, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    // Null for a header without search.
    BoundLineEdit *searchField() const { return m_field; }
    QToolButton *searchButton() const { return m_button; }
    // Null until setOnBack.
    IconButton *backArrow() const { return m_back; }

    // Puts a back arrow before the title; a tap on it runs `onBack`.
    void setOnBack(std::function<void()> onBack);

    // Shows or hides the field (focused when it shows).
    void setSearchVisible(bool visible);

signals:
    // The user changed the field's text.
    void searchEdited(const QString &text);
    // The search icon was pressed.
    void searchToggled();

private:
    QHBoxLayout *m_layout;
    QLabel *m_title;
    BoundLineEdit *m_field = nullptr;
    QToolButton *m_button = nullptr;
    IconButton *m_back = nullptr;
};
