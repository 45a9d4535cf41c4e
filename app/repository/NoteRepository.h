#pragma once

// The gateway to the notes endpoints of the REST API: the user's notes, whole
// or searched, one note's detail, a new note and a note's update. Each
// operation sends one request through the repository's own ApiBaseHelper
// (which adds the stored token) and decodes the answer; it catches nothing,
// and the caller judges the envelope's code (1 is success). The list reads the
// stored user id afresh at every call and raises MissingValueError before
// sending when none is stored. Query values are percent-encoded.
//
// An operation keeps the client alive while it runs, so the repository may be
// destroyed while a request is in flight.

#include "model/note/RequestNote.h"
#include "model/note/RequestUpdateNote.h"
#include "model/note/ResponseNote.h"
#include "model/notedetails/ResponsAddNote.h"
#include "model/notedetails/ResponseNoteDetails.h"
#include "model/notedetails/ResponseUpdateNote.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class NoteRepository
{
public:
    // Every owner passes a new client, created for it.
    explicit NoteRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // GET note/GetListOfNote?user_id=<id> for the empty search text, otherwise
    // GET note/SearchListOfNote?user_id=<id>&searchBy=<search>.
    QCoro::Task<ResponseNote> getNoteList(QString search);
    // GET note/getNoteDetail?note_id=<noteId>.
    QCoro::Task<ResponseNoteDetails> getNoteDetails(QString noteId);
    // POST note/addnewnote with the token and the request as the body.
    QCoro::Task<ResponsAddNote> addnewnote(RequestNote request);
    // note/updateNote, sent as a POST with the token (ApiBaseHelper::put).
    QCoro::Task<ResponseUpdateNote> updatenote(RequestUpdateNote request);

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
