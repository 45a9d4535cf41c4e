/*
 * Maps one activity line between JSON and Msglst. fromJson reads four text keys after the object
 * check, and toJson writes those four keys back whether they are set or not.
 */
#include "model/profilefrom_activity/Msglst.h"

namespace profilefrom_activity {

Msglst Msglst::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "msglst");
    Msglst line;
    line.msgString = readString(json, "msgString");
    line.photo_url = readString(json, "photo_url");
    // dateDiff is stored as the received text and is not parsed as a date or number.
    line.dateDiff = readString(json, "dateDiff");
    line.gif_url = readString(json, "gif_url");
    return line;
}

Json Msglst::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["msgString"] = write(msgString);
    json["photo_url"] = write(photo_url);
    json["dateDiff"] = write(dateDiff);
    json["gif_url"] = write(gif_url);
    return json;
}

} // namespace profilefrom_activity
