/*
 * Maps the SpO2 statistics record to JSON and back. The three SpO2 values are read as integers and
 * the period and remark as texts.
 */
#include "model/spo2Statatics/Spo2StatisticsDatewise.h"

namespace spo2Statatics {

Spo2StatisticsDatewise Spo2StatisticsDatewise::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "Spo2StatisticsDatewise");
    Spo2StatisticsDatewise record;
    record.maxspo2 = readInt(json, "maxspo2");
    record.minspo2 = readInt(json, "minspo2");
    record.avgspo2 = readInt(json, "avgspo2");
    record.duration = readString(json, "duration");
    record.remark = readString(json, "remark");
    return record;
}

Json Spo2StatisticsDatewise::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // All five keys are written, with null where a field is unset. A record decoded from an object
    // that lacked keys therefore comes back with those keys as null.
    json["maxspo2"] = write(maxspo2);
    json["minspo2"] = write(minspo2);
    json["avgspo2"] = write(avgspo2);
    json["duration"] = write(duration);
    json["remark"] = write(remark);
    return json;
}

} // namespace spo2Statatics
