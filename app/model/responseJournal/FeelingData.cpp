/*
 * Converts the day's feeling block, with all five of its keys read and written as text, including
 * the heart-rate and SpO2 values.
 */
#include "model/responseJournal/FeelingData.h"

namespace responseJournal {

FeelingData FeelingData::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "FeelingData");
    FeelingData record;
    record.feeling = readString(json, "feeling");
    // Read as strings, unlike the integer heart_rate and spo2 of Reading, so the server's numbers
    // arrive here as text.
    record.hartrate = readString(json, "hartrate");
    record.hartrateRemark = readString(json, "hartrateRemark");
    record.spo2 = readString(json, "spo2");
    record.spo2Remark = readString(json, "spo2Remark");
    return record;
}

Json FeelingData::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["feeling"] = write(feeling);
    json["hartrate"] = write(hartrate);
    json["hartrateRemark"] = write(hartrateRemark);
    json["spo2"] = write(spo2);
    json["spo2Remark"] = write(spo2Remark);
    return json;
}

} // namespace responseJournal
