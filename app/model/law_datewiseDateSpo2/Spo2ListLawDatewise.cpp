/*
 * Converts one low SpO2 reading between JSON and its four optional fields: a whole-number reading
 * and three texts.
 */
#include "model/law_datewiseDateSpo2/Spo2ListLawDatewise.h"

namespace law_datewiseDateSpo2 {

Spo2ListLawDatewise Spo2ListLawDatewise::fromJson(const Json &json)
{
    using namespace JsonModel;
    // A value that is not an object fails here, before any field is read.
    requireObject(json, "Spo2ListLawDatewise");
    Spo2ListLawDatewise record;
    // readInt requires a whole number; a reading of another JSON kind fails the decoding.
    record.spo2_reading = readInt(json, "spo2_reading");
    record.created_date = readString(json, "created_date");
    record.lable = readString(json, "lable");
    record.lable1 = readString(json, "lable1");
    return record;
}

Json Spo2ListLawDatewise::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Every field is written, so a key missing on input comes back as null after a round trip.
    json["spo2_reading"] = write(spo2_reading);
    json["created_date"] = write(created_date);
    json["lable"] = write(lable);
    json["lable1"] = write(lable1);
    return json;
}

} // namespace law_datewiseDateSpo2
