#pragma once

// One fetch of a bloc, the same in every bloc: LOADING with the bloc's text
// at once, then COMPLETED with the answer (whatever its envelope's code) or
// ERROR with the text of the failure that ended it. Nothing reaches the
// caller as an exception. Fetches are neither queued nor cancelled; a bloc
// whose fetches replace one another (a search typed key by key) passes
// `wanted`, asked when the answer is in: an answer it no longer wants is
// dropped, so an older answer never overwrites a newer one.
//
// The stream is taken by value (the templates are handles), so a fetch that
// ends after its bloc was dropped still publishes safely.
//
//     QCoro::Task<void> NoteListBloc::fetchAllNoteList(QString search)
//     {
//         const auto repository = m_noteRepository;
//         const std::function<QCoro::Task<ResponseNote>()> request = [repository, search] {
//             return repository->getNoteList(search);
//         };
//         const auto sink = noteListListSink();
//         const QString text = loadingText();
//         co_await BlocFetch::run<ResponseNote>(sink, text, request);
//
// Pass named values: GCC 12 destroys some temporaries of an awaited call
// twice (a lambda turned into a std::function among them).
//     }

#include "networking/ApiResponse.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

namespace BlocFetch {

// The text of a failure: an AppException's prefix and message, any other
// error's own text.
inline QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

template <typename Answer, typename Stream>
QCoro::Task<void> run(Stream stream, QString loadingText, std::function<QCoro::Task<Answer>()> request,
                      std::function<bool()> wanted = {})
{
    stream.add(ApiResponse<Answer>::loading(loadingText));
    std::exception_ptr failure;
    try {
        Answer answer = co_await request();
        if (!wanted || wanted())
            stream.add(ApiResponse<Answer>::completed(std::move(answer)));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!wanted || wanted())
        stream.add(ApiResponse<Answer>::error(errorText(failure)));
}

} // namespace BlocFetch
