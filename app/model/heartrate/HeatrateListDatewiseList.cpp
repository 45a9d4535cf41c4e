/*
 * Converts one heart-rate reading record between JSON and its four optional fields.
 */
#include "model/heartrate/HeatrateListDatewiseList.h"

namespace heartrate {

HeatrateListDatewiseList HeatrateListDatewiseList::fromJson(const Json &json)
{
    using namespace JsonModel;
    // A value that is not an object fails here, before any field is read.
    requireObject(json, "HeatrateListDatewiseList");
    HeatrateListDatewiseList record;
    // readAny keeps the reading as whatever JSON value came, so a number and a text both decode
    // and are written back unchanged.
    record.heat_rate_reading = readAny(json, "heat_rate_reading");
    record.lable = readString(json, "lable");
    record.lable1 = readString(json, "lable1");
    record.lable2 = readString(json, "lable2");
    return record;
}

Json HeatrateListDatewiseList::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Every field is written, so a key missing on input comes back as null after a round trip.
    json["heat_rate_reading"] = write(heat_rate_reading);
    json["lable"] = write(lable);
    json["lable1"] = write(lable1);
    json["lable2"] = write(lable2);
    return json;
}

} // namespace heartrate
