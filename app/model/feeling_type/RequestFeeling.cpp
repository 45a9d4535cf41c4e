/*
 * Writes the feeling upload body with the same keys, in the same order, as ObjAddHowIFeeling
 * writes the stored feeling, so the request and the answer share one layout.
 */
#include "model/feeling_type/RequestFeeling.h"

namespace feeling_type {

Json RequestFeeling::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["feeling_id"] = write(feeling_id);
    json["user_id"] = write(user_id);
    json["type"] = write(type);
    json["record_date"] = write(record_date);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    json["updated_date"] = write(updated_date);
    json["updated_by"] = write(updated_by);
    json["deleted_date"] = write(deleted_date);
    // Changing the order here without also changing ObjAddHowIFeeling::toJson would make the two
    // layouts differ.
    json["deleted_by"] = write(deleted_by);
    return json;
}

} // namespace feeling_type
