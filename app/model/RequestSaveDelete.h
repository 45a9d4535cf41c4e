#pragma once

#include "model/JsonModel.h"

// The body of both removals of a saved item. The id is passed on as the caller
// took it from a saved-item record (normally an integer).
class RequestSaveDelete
{
public:
    Json commonissuesSaveId;
    qint64 user_id = 0;

    RequestSaveDelete() = default;
    RequestSaveDelete(Json commonissuesSaveId, qint64 user_id);

    Json toJson() const;
};
