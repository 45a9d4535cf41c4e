/*
 * Builds the notes requests and decodes their answers. Each operation first copies the shared
 * client into a local, so the request runs on that copy even if the repository goes away. The list
 * depends on the stored user id through StoredUserRequest, while the detail request needs only the
 * note id. The two write operations log their body through Diagnostics::masked before sending.
 */
#include "repository/NoteRepository.h"

#include "global/Diagnostics.h"
#include "repository/QueryValue.h"
#include "repository/StoredUserRequest.h"

NoteRepository::NoteRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<ResponseNote> NoteRepository::getNoteList(QString search)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    // An empty search picks the full list with no tail, while "diet" picks the search endpoint
    // with the tail "&searchBy=diet".
    const bool all = search.isEmpty();
    const QString head = all ? QStringLiteral("note/GetListOfNote?user_id=") : QStringLiteral("note/SearchListOfNote?user_id=");
    const QString tail = all ? QString() : QStringLiteral("&searchBy=") + queryValue(search);
    const Json answer = co_await StoredUserRequest::get(client, head, tail);
    co_return ResponseNote::fromJson(answer);
}

QCoro::Task<ResponseNoteDetails> NoteRepository::getNoteDetails(QString noteId)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    // The note id is percent-encoded, and no user id is sent with this request.
    const QString path = QStringLiteral("note/getNoteDetail?note_id=") + queryValue(noteId);
    const Json answer = co_await client->get(path);
    co_return ResponseNoteDetails::fromJson(answer);
}

QCoro::Task<ResponsAddNote> NoteRepository::addnewnote(RequestNote request)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const Json body = request.toJson();
    qCDebug(lcContent).noquote() << "addnewnote" << Diagnostics::masked(body);
    const QString path = QStringLiteral("note/addnewnote");
    const Json answer = co_await client->postToken(path, body);
    co_return ResponsAddNote::fromJson(answer);
}

QCoro::Task<ResponseUpdateNote> NoteRepository::updatenote(RequestUpdateNote request)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const Json body = request.toJson();
    qCDebug(lcContent).noquote() << "updateNote" << Diagnostics::masked(body);
    const QString path = QStringLiteral("note/updateNote");
    // The update goes through put, with the same logging as the add.
    const Json answer = co_await client->put(path, body);
    co_return ResponseUpdateNote::fromJson(answer);
}
