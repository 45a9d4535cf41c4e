#pragma once

// The notes page's list: fetches the user's notes (all, or those that match a
// search text) and publishes each fetch as LOADING ("Fetching Note List"),
// then COMPLETED with the answer or ERROR with the failure's plain sentence,
// on one single-listener stream. The constructor starts the fetch of the
// whole list.
//
// The bloc owns its repository over a client of its own. A page that wants a
// fresh list replaces the bloc; a fetch still running then publishes into a
// stream that nobody listens to any more. There is no close operation.
// Of overlapping fetches only the latest one's answer is published: an
// answer to an older search text never replaces a newer one's.

#include "bloc/BlocChannel.h"
#include "model/note/ResponseNote.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class NoteRepository;

class NoteListBloc
{
public:
    using Stream = SingleListenerStream<ApiResponse<ResponseNote>>;

    NoteListBloc();
    ~NoteListBloc();
    NoteListBloc(const NoteListBloc &) = delete;
    NoteListBloc &operator=(const NoteListBloc &) = delete;

    static QString loadingText() { return QStringLiteral("Fetching Note List"); }

    // The stream to listen to (one listener) and the one the fetches publish to.
    Stream noteListStream() const { return m_list.stream(); }
    Stream noteListListSink() const { return m_list.stream(); }

    // Fetches the notes for the search text (the empty text: all of them).
    // Callers need not wait for it; it never fails.
    QCoro::Task<void> fetchAllNoteList(QString search);
    // Fetches started so far (the constructor's included).
    quint64 fetchCount() const { return m_list.fetchCount(); }

private:
    std::shared_ptr<NoteRepository> m_noteRepository;
    BlocChannel<ResponseNote, SingleListenerStream> m_list;
};
