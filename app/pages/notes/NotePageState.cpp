#include "pages/notes/NotePageState.h"

#include "global/LocalStorageService.h"
#include "networking/Attempt.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "pages/chat/ChatTexts.h"
#include "repository/NoteRepository.h"

#include <QPointer>

namespace {

const QString kSave = QStringLiteral("save");

} // namespace

NotePageState::NotePageState(QObject *parent)
    : QObject(parent)
    , m_noteRepository(std::make_unique<NoteRepository>(std::make_unique<ApiBaseHelper>()))
    , m_gate([this] { emit busyChanged(); })
{
    replaceBloc();
}

NotePageState::~NotePageState()
{
    m_subscription.cancel();
}

void NotePageState::replaceBloc()
{
    // The old bloc is dropped as it is; what it still publishes reaches
    // nobody.
    m_subscription.cancel();
    m_noteListBloc = std::make_unique<NoteListBloc>();
    m_subscription = m_noteListBloc->noteListStream().listen(this, [this](const ApiResponse<ResponseNote> &value) {
        m_value = value;
        emit listChanged();
    });
}

bool NotePageState::isSaving() const
{
    return m_gate.isBusy(kSave);
}

std::vector<ListNotes> NotePageState::notes() const
{
    if (!m_value || m_value->status() != Status::COMPLETED)
        return {};
    return m_value->data().listNotes.value_or(std::vector<ListNotes>{});
}

QString NotePageState::rowDate(const std::optional<QString> &noteDate)
{
    return ChatTexts::localTime(noteDate, QStringLiteral("HH:mm d MMM yyyy"));
}

QString NotePageState::setDateTimeLocal1(const std::optional<QString> &noteDate)
{
    return ChatTexts::localTime(noteDate, QStringLiteral("HH:mm dd MMMM, yyyy"));
}

void NotePageState::textChange(const QString &text)
{
    m_noteListBloc->fetchAllNoteList(text);
}

void NotePageState::toggleSearch()
{
    m_searchVisible = !m_searchVisible;
    searchController.clear();
    emit changed();
}

void NotePageState::retry()
{
    // The list that failed: the search's, while one is typed.
    m_noteListBloc->fetchAllNoteList(searchController.text());
}

QCoro::Task<> NotePageState::openNote(ListNotes note)
{
    if (!note.note_id)
        co_return;
    QPointer<NotePageState> self(this);
    const auto answer = co_await Attempt<ResponseNoteDetails>::of(
        "The note did not open:", m_noteRepository->getNoteDetails(QString::number(*note.note_id)));
    if (!self || !answer || !answer->noteDetail)
        co_return;
    titleController.setText(answer->noteDetail->note_title.value_or(QString()));
    contentController.setText(answer->noteDetail->note_content.value_or(QString()));
    emit noteDialogRequested(*answer->noteDetail);
}

void NotePageState::edit()
{
    m_titleEditable = true;
    m_contentEditable = true;
    emit changed();
    emit editFocusRequested();
}

QCoro::Task<> NotePageState::save(NoteDetail detail)
{
    if (isSaving())
        co_return; // the earlier save is still on its way
    m_titleEditable = false;
    m_contentEditable = false;
    emit changed();
    co_await onClickEditNote(std::move(detail));
}

QCoro::Task<> NotePageState::onClickEditNote(NoteDetail detail)
{
    RequestGate::Ticket ticket = m_gate.enter(kSave);
    if (!ticket)
        co_return;
    QPointer<NotePageState> self(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!self)
        co_return;
    RequestUpdateNote request;
    if (detail.note_id)
        request.note_id = Json(*detail.note_id);
    request.note_title = titleController.text();
    request.note_content = contentController.text();
    request.updated_by = userId;
    Attempt<ResponseUpdateNote> answer;
    if (userId) {
        // (Not awaited inside a conditional expression: g++ 12 miscompiles
        // co_await there.)
        answer = co_await Attempt<ResponseUpdateNote>::of("The note was not updated:",
                                                          m_noteRepository->updatenote(request),
                                                          &requireEnvelope<ResponseUpdateNote>);
        if (!self)
            co_return;
    }
    if (!answer) {
        // The edit did not reach the server, or not known to be: the dialog
        // stays open with the edited texts, editable again, so that it is
        // neither lost nor looks saved, and says so. When its answer was
        // lost the server may have saved it: the list is loaded again to
        // show it.
        ticket.release();
        m_titleEditable = true;
        m_contentEditable = true;
        emit changed();
        emit alertRequested(userId ? answer.failure.text : FailureMessage::somethingWentWrong);
        if (answer.failure.answerLost)
            replaceBloc();
        co_return;
    }
    ticket.release();
    if (!isAnswered(*answer)) {
        emit alertRequested(ChatTexts::refusal(answer->meta->message));
        co_return;
    }
    titleController.clear();
    contentController.clear();
    replaceBloc();
    emit noteDialogCloseRequested();
}
