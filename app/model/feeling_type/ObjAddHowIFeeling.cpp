/*
 * Decodes and encodes the stored feeling that an upload returns. After the object check, the ten
 * fields are read in order: ids and type as integers, the four dates as strings. toJson writes
 * them back in that same order.
 */
#include "model/feeling_type/ObjAddHowIFeeling.h"

namespace feeling_type {

ObjAddHowIFeeling ObjAddHowIFeeling::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "ObjAddHowIFeeling");
    ObjAddHowIFeeling record;
    record.feeling_id = readInt(json, "feeling_id");
    record.user_id = readInt(json, "user_id");
    // type is the feeling's position as an integer. For example, a record with "type": 3 gives
    // type 3, and toJson writes 3 back under the same key.
    record.type = readInt(json, "type");
    record.record_date = readString(json, "record_date");
    record.created_date = readString(json, "created_date");
    record.created_by = readInt(json, "created_by");
    record.updated_date = readString(json, "updated_date");
    record.updated_by = readInt(json, "updated_by");
    // Dates stay as the server's text and are not parsed here, so their format is kept exactly on
    // the way back.
    record.deleted_date = readString(json, "deleted_date");
    record.deleted_by = readInt(json, "deleted_by");
    return record;
}

Json ObjAddHowIFeeling::toJson() const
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
    json["deleted_by"] = write(deleted_by);
    return json;
}

} // namespace feeling_type
