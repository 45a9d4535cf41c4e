#include "bloc/NoteListBloc.h"

#include "repository/NoteRepository.h"

NoteListBloc::NoteListBloc()
    : m_noteRepository(std::make_shared<NoteRepository>(std::make_unique<ApiBaseHelper>()))
{
    fetchAllNoteList(QString());
}

NoteListBloc::~NoteListBloc() = default;

QCoro::Task<void> NoteListBloc::fetchAllNoteList(QString search)
{
    // Not a coroutine itself: the channel's fetch keeps its own copies of the
    // text and the request, and of what it publishes to.
    const std::shared_ptr<NoteRepository> repository = m_noteRepository;
    BlocChannel<ResponseNote, SingleListenerStream>::Request request = [repository, search] {
        return repository->getNoteList(search);
    };
    QString text = loadingText();
    return m_list.fetch(std::move(text), std::move(request));
}
