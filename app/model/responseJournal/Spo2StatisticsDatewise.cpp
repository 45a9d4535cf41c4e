/*
 * Converts one day's SpO2 statistics the same way as the heart-rate record: three integers, with
 * duration and remark allowed only as null.
 */
#include "model/responseJournal/Spo2StatisticsDatewise.h"

namespace responseJournal {

Spo2StatisticsDatewise Spo2StatisticsDatewise::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "Spo2StatisticsDatewise");
    Spo2StatisticsDatewise record;
    record.maxspo2 = readInt(json, "maxspo2");
    record.minspo2 = readInt(json, "minspo2");
    record.avgspo2 = readInt(json, "avgspo2");
    // Called only for the check; no field keeps these keys, so nothing is stored.
    readNullOnly(json, "duration");
    readNullOnly(json, "remark");
    return record;
}

Json Spo2StatisticsDatewise::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["maxspo2"] = write(maxspo2);
    json["minspo2"] = write(minspo2);
    json["avgspo2"] = write(avgspo2);
    // Always null, which matches what the decoder accepts.
    json["duration"] = nullptr;
    json["remark"] = nullptr;
    return json;
}

} // namespace responseJournal
