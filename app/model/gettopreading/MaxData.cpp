/*
 * Decodes and encodes the reading summary: eight integer figures (max, min, avg and top of
 * hartrate and of spo2) and two strings, topcreated_date and topsedentary. They are read after an
 * object check and written back in the same order.
 */
#include "model/gettopreading/MaxData.h"

namespace gettopreading {

MaxData MaxData::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "MaxData");
    MaxData record;
    record.maxhartrate = readInt(json, "maxhartrate");
    record.minhartrate = readInt(json, "minhartrate");
    record.avghartrate = readInt(json, "avghartrate");
    record.maxspo2 = readInt(json, "maxspo2");
    record.minspo2 = readInt(json, "minspo2");
    record.avgspo2 = readInt(json, "avgspo2");
    record.tophartrate = readInt(json, "tophartrate");
    record.topspo2 = readInt(json, "topspo2");
    record.topcreated_date = readString(json, "topcreated_date");
    // topsedentary is read as text, not as an integer like tophartrate and topspo2.
    record.topsedentary = readString(json, "topsedentary");
    return record;
}

Json MaxData::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Each figure is written from its own field; for example, a maxhartrate of 120 read from the
    // answer is written back as 120 under the same key.
    json["maxhartrate"] = write(maxhartrate);
    json["minhartrate"] = write(minhartrate);
    json["avghartrate"] = write(avghartrate);
    json["maxspo2"] = write(maxspo2);
    json["minspo2"] = write(minspo2);
    json["avgspo2"] = write(avgspo2);
    json["tophartrate"] = write(tophartrate);
    json["topspo2"] = write(topspo2);
    json["topcreated_date"] = write(topcreated_date);
    json["topsedentary"] = write(topsedentary);
    return json;
}

} // namespace gettopreading
