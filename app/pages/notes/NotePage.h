#pragma once

// The notes page: the header with "Note", the search field and its icon; the
// user's notes (title, text, date), or the loading and error views of the
// list; a tap on a note opens its dialog, where it can be edited and saved.
// It draws NotePageState.

#include "model/notedetails/NoteDetail.h"
#include "pages/notes/NoteCard.h"
#include "widgets/OverlayDialog.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class NotePageState;
class QAbstractButton;
class QScrollArea;
class SearchHeader;
class QVBoxLayout;

class NotePage : public QWidget
{
    Q_OBJECT
public:
    explicit NotePage(QWidget *parent = nullptr);
    ~NotePage() override;

    NotePageState *state() const { return m_state; }
    SearchHeader *header() const { return m_header; }
    QScrollArea *listArea() const { return m_scroll; }
    // The rows shown now, top first.
    QList<QAbstractButton *> rows() const { return m_rows; }
    // What stands in the list area now: the rows' column, Loading or Error
    // (null before the first value).
    QWidget *listContent() const { return m_content; }
    OverlayDialog *noteDialog() const { return m_dialog; }
    NoteCard *noteCard() const { return m_card; }

    // Opens the note dialog for a note's detail.
    void showDialogFunc(const NoteDetail &detail);

private:
    void redraw();
    void redrawList();

    NotePageState *m_state;
    SearchHeader *m_header;
    QScrollArea *m_scroll;
    QWidget *m_content = nullptr;
    QList<QAbstractButton *> m_rows;
    QPointer<OverlayDialog> m_dialog;
    QPointer<NoteCard> m_card;
};
