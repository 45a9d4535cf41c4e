#pragma once

// The panel of the notes page's note dialog: the title field with the menu
// button ("Edit", "Share"), the author line with the note's date, the chat
// message (at most 4 lines), the content field, and at the bottom right the
// date again and "Save". The fields show the page state's texts and are
// read-only until "Edit"; "Save" looks busy while its request is out.

#include "model/notedetails/NoteDetail.h"

#include <QWidget>

class BoundLineEdit;
class DotsButton;
class GrowingTextField;
class NotePageState;
class PrimaryButton;

class NoteCard : public QWidget
{
    Q_OBJECT
public:
    NoteCard(const NoteDetail &detail, NotePageState &state, QWidget *parent = nullptr);

    static constexpr int panelWidth = 640;

    BoundLineEdit *titleField() const { return m_title; }
    GrowingTextField *contentField() const { return m_content; }
    DotsButton *menuButton() const { return m_menuButton; }
    PrimaryButton *saveButton() const { return m_save; }

    // Follows the state's editable flags.
    void redraw();
    // The menu under the dots: "Edit" and "Share".
    void openMenu();

signals:
    void saveRequested();

private:
    NotePageState &m_state;
    BoundLineEdit *m_title;
    DotsButton *m_menuButton;
    GrowingTextField *m_content;
    PrimaryButton *m_save;
};
