/*
 * Converts the heart-rate statistics record between JSON and its optional fields: three
 * whole-number rates and two texts.
 */
#include "model/heartratestatics/HeatrateStatisticsDatewise.h"

namespace heartratestatics {

HeatrateStatisticsDatewise HeatrateStatisticsDatewise::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "HeatrateStatisticsDatewise");
    HeatrateStatisticsDatewise record;
    // Unlike the heart-rate list reading, each rate is read with readInt, so a rate of another
    // JSON kind fails the decoding instead of being kept.
    record.maxhartrate = readInt(json, "maxhartrate");
    record.minhartrate = readInt(json, "minhartrate");
    record.avghartrate = readInt(json, "avghartrate");
    record.duration = readString(json, "duration");
    record.remark = readString(json, "remark");
    return record;
}

Json HeatrateStatisticsDatewise::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Every field is written, so a key missing on input comes back as null after a round trip.
    json["maxhartrate"] = write(maxhartrate);
    json["minhartrate"] = write(minhartrate);
    json["avghartrate"] = write(avghartrate);
    json["duration"] = write(duration);
    json["remark"] = write(remark);
    return json;
}

} // namespace heartratestatics
