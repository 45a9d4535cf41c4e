/*
 * Builds the upload body for a new reading and only encodes it. It carries no reading_id and none
 * of the update or delete columns that Reading has.
 */
#include "model/reading_live/RequestAddReading.h"

namespace reading_live {

Json RequestAddReading::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["user_id"] = write(user_id);
    json["reading_date"] = write(reading_date);
    json["heart_rate"] = write(heart_rate);
    json["spo2"] = write(spo2);
    // raw_1 and raw_2 come before cnum, fnum and mnum here, unlike the order in Reading.
    json["raw_1"] = write(raw_1);
    json["raw_2"] = write(raw_2);
    json["cnum"] = write(cnum);
    json["fnum"] = write(fnum);
    json["mnum"] = write(mnum);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    return json;
}

} // namespace reading_live
