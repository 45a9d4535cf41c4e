/*
 * Converts one day's heart-rate statistics: three integer values, plus two keys that are only
 * checked and written as null.
 */
#include "model/responseJournal/HeatrateStatisticsDatewise.h"

namespace responseJournal {

HeatrateStatisticsDatewise HeatrateStatisticsDatewise::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "HeatrateStatisticsDatewise");
    HeatrateStatisticsDatewise record;
    record.maxhartrate = readInt(json, "maxhartrate");
    record.minhartrate = readInt(json, "minhartrate");
    record.avghartrate = readInt(json, "avghartrate");
    // The result is discarded because the record has no field for these keys; the call is made
    // only for its check.
    readNullOnly(json, "duration");
    readNullOnly(json, "remark");
    return record;
}

Json HeatrateStatisticsDatewise::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["maxhartrate"] = write(maxhartrate);
    json["minhartrate"] = write(minhartrate);
    json["avghartrate"] = write(avghartrate);
    // Written as null so the output keeps the same keys that the decoder checks.
    json["duration"] = nullptr;
    json["remark"] = nullptr;
    return json;
}

} // namespace responseJournal
