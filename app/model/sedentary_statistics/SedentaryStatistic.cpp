/*
 * Maps the four statistic texts to and from JSON. All four are read as strings, so a number sent
 * for one of them fails the decoding instead of being converted.
 */
#include "model/sedentary_statistics/SedentaryStatistic.h"

namespace sedentary_statistics {

SedentaryStatistic SedentaryStatistic::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "SedentaryStatistic");
    SedentaryStatistic record;
    record.shortest = readString(json, "shortest");
    record.longest = readString(json, "longest");
    record.total = readString(json, "total");
    record.duration = readString(json, "duration");
    return record;
}

Json SedentaryStatistic::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Unset fields are still written, as null, so the output always has all four keys.
    json["shortest"] = write(shortest);
    json["longest"] = write(longest);
    json["total"] = write(total);
    json["duration"] = write(duration);
    return json;
}

} // namespace sedentary_statistics
