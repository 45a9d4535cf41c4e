#pragma once

// What the notes page knows and does, without a widget: the note list as the
// latest value of its NoteListBloc, the search, one note's detail for the
// note dialog, and saving an edited note. The page (NotePage) draws it; tests
// drive it directly.
//
// The list comes only from the bloc, which the state replaces (never resets)
// after each saved edit; the detail and the update go through the state's own
// NoteRepository. One update is on its way at a time: a press of "Save"
// meanwhile does nothing.

#include "bloc/NoteListBloc.h"
#include "bloc/RequestGate.h"
#include "bloc/StreamSubscription.h"
#include "model/note/ListNotes.h"
#include "model/notedetails/NoteDetail.h"
#include "networking/ApiResponse.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class NoteRepository;

class NotePageState : public QObject
{
    Q_OBJECT
public:
    explicit NotePageState(QObject *parent = nullptr);
    ~NotePageState() override;

    NoteListBloc &noteListBloc() { return *m_noteListBloc; }
    NoteRepository &noteRepository() { return *m_noteRepository; }

    // The search text, and the note dialog's title and text.
    TextEditingController searchController;
    TextEditingController titleController;
    TextEditingController contentController;

    // The latest value of the bloc's stream; none before the first.
    const std::optional<ApiResponse<ResponseNote>> &listValue() const { return m_value; }
    // The notes to show: those of a COMPLETED value (whatever its code), else none.
    std::vector<ListNotes> notes() const;
    bool isSearchVisible() const { return m_searchVisible; }
    bool isTitleEditable() const { return m_titleEditable; }
    bool isContentEditable() const { return m_contentEditable; }
    // Whether an edited note is being saved.
    bool isSaving() const;

    // A row's date ("HH:mm d MMM yyyy") and the dialog's ("HH:mm dd MMMM,
    // yyyy"), in local time; empty when the note has none.
    static QString rowDate(const std::optional<QString> &noteDate);
    static QString setDateTimeLocal1(const std::optional<QString> &noteDate);

    // The search field's change by the user: the list for the whole text.
    void textChange(const QString &text);
    // The search icon: shows or hides the field, empty (the list stays).
    void toggleSearch();
    // The error view's "Retry": the list again, for the search typed (if any).
    void retry();
    // A tap on a row: asks for the note's detail and, when it has one,
    // requests the note dialog (filling the two fields first).
    QCoro::Task<> openNote(ListNotes note);
    // The dialog menu's "Edit": both fields editable, the title focused.
    void edit();
    // The dialog's "Save": both fields read-only again, then the update.
    QCoro::Task<> save(NoteDetail detail);
    // Sends the edited title and text of a note. A refusal is shown and
    // keeps the dialog; an update that fails (no answer, an error status)
    // also makes both fields editable again, and says so.
    QCoro::Task<> onClickEditNote(NoteDetail detail);

signals:
    // The search field or the editable flags changed.
    void changed();
    // The list's value changed (a new value of the bloc).
    void listChanged();
    // A save started or ended.
    void busyChanged();
    void alertRequested(const QString &message);
    void noteDialogRequested(const NoteDetail &detail);
    void noteDialogCloseRequested();
    // Put the keyboard focus in the content field, then in the title field.
    void editFocusRequested();

private:
    // A new bloc (which fetches the whole list) in place of the current one.
    void replaceBloc();

    std::unique_ptr<NoteListBloc> m_noteListBloc;
    std::unique_ptr<NoteRepository> m_noteRepository;
    StreamSubscription m_subscription;
    std::optional<ApiResponse<ResponseNote>> m_value;
    bool m_searchVisible = false;
    bool m_titleEditable = false;
    bool m_contentEditable = false;
    RequestGate m_gate;
};

Q_DECLARE_METATYPE(NoteDetail)
