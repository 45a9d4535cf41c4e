/*
 * Converts one low heart-rate reading between JSON and its three optional fields.
 */
#include "model/law_datewiseDataHr/HeatrateListDatewiseHrList.h"

namespace law_datewiseDataHr {

HeatrateListDatewiseHrList HeatrateListDatewiseHrList::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "HeatrateListDatewiseHrList");
    HeatrateListDatewiseHrList record;
    // The reading must be a whole number here, unlike the heart-rate list record, which keeps its
    // reading as any JSON value.
    record.heat_rate_reading = readInt(json, "heat_rate_reading");
    record.lable = readString(json, "lable");
    record.lable1 = readString(json, "lable1");
    return record;
}

Json HeatrateListDatewiseHrList::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Every field is written, so a key missing on input comes back as null after a round trip.
    json["heat_rate_reading"] = write(heat_rate_reading);
    json["lable"] = write(lable);
    json["lable1"] = write(lable1);
    return json;
}

} // namespace law_datewiseDataHr
