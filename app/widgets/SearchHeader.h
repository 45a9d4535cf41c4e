#pragma once

// The header of a list page: its title at the left and, at the right, a
// search field (shown only while the page says so) followed by the search
// icon. The field's text lives in the page's TextEditingController.

#include <QWidget>

class BoundLineEdit;
class QLabel;
class QToolButton;
class TextEditingController;

class SearchHeader : public QWidget
{
    Q_OBJECT
public:
    SearchHeader(const QString &title, TextEditingController *search, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    BoundLineEdit *searchField() const { return m_field; }
    QToolButton *searchButton() const { return m_button; }

    // Shows or hides the field (focused when it shows).
    void setSearchVisible(bool visible);

signals:
    // The user changed the field's text.
    void searchEdited(const QString &text);
    // The search icon was pressed.
    void searchToggled();

private:
    QLabel *m_title;
    BoundLineEdit *m_field;
    QToolButton *m_button;
};
