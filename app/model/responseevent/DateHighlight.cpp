/*
 * Converts one highlighted reading between JSON and its six fields. fromJson checks for an object
 * and reads each key by name, and toJson writes every field back under the same key.
 */
#include "model/responseevent/DateHighlight.h"

namespace responseevent {

DateHighlight DateHighlight::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "DateHighlight");
    DateHighlight record;
    // spo2_reading and type are read as integers. The other four keys are read as text, so
    // created_date keeps the server's string without being parsed into a date.
    record.spo2_reading = readInt(json, "spo2_reading");
    record.created_date = readString(json, "created_date");
    record.lable = readString(json, "lable");
    record.lable1 = readString(json, "lable1");
    record.lable2 = readString(json, "lable2");
    record.type = readInt(json, "type");
    return record;
}

Json DateHighlight::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["spo2_reading"] = write(spo2_reading);
    json["created_date"] = write(created_date);
    json["lable"] = write(lable);
    json["lable1"] = write(lable1);
    json["lable2"] = write(lable2);
    json["type"] = write(type);
    return json;
}

} // namespace responseevent
