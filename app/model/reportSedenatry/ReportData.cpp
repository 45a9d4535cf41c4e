/*
 * Converts one sedentary report point: the integer "sedentary" and the two text labels "lable1"
 * and "lable".
 */
#include "model/reportSedenatry/ReportData.h"

namespace reportSedenatry {

ReportData ReportData::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "ReportData");
    ReportData record;
    record.sedentary = readInt(json, "sedentary");
    record.lable1 = readString(json, "lable1");
    record.lable = readString(json, "lable");
    return record;
}

Json ReportData::toJson() const
{
    using JsonModel::write;
    // Writes exactly the three keys fromJson reads, so a point survives a round trip.
    Json json = Json::object();
    json["sedentary"] = write(sedentary);
    json["lable1"] = write(lable1);
    json["lable"] = write(lable);
    return json;
}

} // namespace reportSedenatry
