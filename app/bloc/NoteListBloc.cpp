#include "bloc/NoteListBloc.h"

#include "bloc/BlocFetch.h"
#include "repository/NoteRepository.h"

NoteListBloc::NoteListBloc()
    : m_noteRepository(std::make_shared<NoteRepository>(std::make_unique<ApiBaseHelper>()))
{
    fetchAllNoteList(QString());
}

NoteListBloc::~NoteListBloc() = default;

QCoro::Task<void> NoteListBloc::fetchAllNoteList(QString search)
{
    // Named values only: a temporary of the awaited call would be kept
    // across the suspension.
    const std::shared_ptr<NoteRepository> repository = m_noteRepository;
    const std::function<QCoro::Task<ResponseNote>()> request = [repository, search] {
        return repository->getNoteList(search);
    };
    const std::shared_ptr<quint64> latest = m_latestFetch;
    const quint64 number = ++*latest;
    const std::function<bool()> wanted = [latest, number] { return *latest == number; };
    const Stream sink = noteListListSink();
    const QString text = loadingText();
    co_await BlocFetch::run<ResponseNote>(sink, text, request, wanted);
}
