/*
 * Maps the stored reading record to and from JSON with one key per field. The numeric fields are
 * integers; the dates and the raw_1 and raw_2 blocks are text.
 */
#include "model/reading_live/Reading.h"

namespace reading_live {

Reading Reading::fromJson(const Json &json)
{
    using namespace JsonModel;
    // Runs before any key is read, so the reads below only see a value that has passed this check.
    requireObject(json, "Reading");
    Reading record;
    record.reading_id = readInt(json, "reading_id");
    record.user_id = readInt(json, "user_id");
    record.reading_date = readString(json, "reading_date");
    // heart_rate and spo2 are integers here, while the journal's FeelingData carries its
    // heart-rate and SpO2 values as text.
    record.heart_rate = readInt(json, "heart_rate");
    record.spo2 = readInt(json, "spo2");
    record.cnum = readInt(json, "cnum");
    record.fnum = readInt(json, "fnum");
    record.mnum = readInt(json, "mnum");
    record.raw_1 = readString(json, "raw_1");
    record.raw_2 = readString(json, "raw_2");
    record.created_date = readString(json, "created_date");
    record.created_by = readInt(json, "created_by");
    record.updated_date = readString(json, "updated_date");
    record.updated_by = readInt(json, "updated_by");
    record.deleted_date = readString(json, "deleted_date");
    record.deleted_by = readInt(json, "deleted_by");
    return record;
}

Json Reading::toJson() const
{
    using JsonModel::write;
    // Writes all sixteen keys, set or not, and they are the same sixteen keys fromJson reads. A
    // record written here therefore decodes back to equal fields.
    Json json = Json::object();
    json["reading_id"] = write(reading_id);
    json["user_id"] = write(user_id);
    json["reading_date"] = write(reading_date);
    json["heart_rate"] = write(heart_rate);
    json["spo2"] = write(spo2);
    json["cnum"] = write(cnum);
    json["fnum"] = write(fnum);
    json["mnum"] = write(mnum);
    json["raw_1"] = write(raw_1);
    json["raw_2"] = write(raw_2);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    json["updated_date"] = write(updated_date);
    json["updated_by"] = write(updated_by);
    json["deleted_date"] = write(deleted_date);
    json["deleted_by"] = write(deleted_by);
    return json;
}

} // namespace reading_live
