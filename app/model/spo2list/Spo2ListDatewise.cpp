/*
 * Converts one SpO2 reading with its date and three label texts between JSON and optional fields.
 * fromJson requires an object and then reads each key by its kind.
 */
#include "model/spo2list/Spo2ListDatewise.h"

namespace spo2list {

Spo2ListDatewise Spo2ListDatewise::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "Spo2ListDatewise");
    Spo2ListDatewise record;
    record.spo2_reading = readInt(json, "spo2_reading");
    record.created_date = readString(json, "created_date");
    record.lable = readString(json, "lable");
    record.lable1 = readString(json, "lable1");
    record.lable2 = readString(json, "lable2");
    return record;
}

Json Spo2ListDatewise::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // toJson writes all five keys in the same order, with unset fields written as null rather than
    // omitted, so the output shape is fixed.
    json["spo2_reading"] = write(spo2_reading);
    json["created_date"] = write(created_date);
    json["lable"] = write(lable);
    json["lable1"] = write(lable1);
    json["lable2"] = write(lable2);
    return json;
}

} // namespace spo2list
