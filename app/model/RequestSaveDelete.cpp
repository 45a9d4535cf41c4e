/*
 * Builds the saved-item removal body, copying the id into the output as the Json it was given,
 * whatever its kind.
 */
#include "model/RequestSaveDelete.h"

RequestSaveDelete::RequestSaveDelete(Json commonissuesSaveId, qint64 user_id)
    : commonissuesSaveId(std::move(commonissuesSaveId))
    , user_id(user_id)
{
}

Json RequestSaveDelete::toJson() const
{
    Json json = Json::object();
    json["commonissuesSaveId"] = commonissuesSaveId;
    json["user_id"] = user_id;
    return json;
}
