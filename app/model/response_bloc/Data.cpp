/*
 * Converts the feature block: twenty on-off flags read and written as booleans, and the two
 * device-filter strings vendorString and portString as text.
 */
#include "model/response_bloc/Data.h"

namespace response_bloc {

Data Data::fromJson(const Json &json)
{
    using namespace JsonModel;
    // The name passed is the key this object sits under in the answer, not the class name.
    requireObject(json, "data");
    Data data;
    // Every key string must match the server's spelling exactly, odd ones such as
    // "towstepverification" and "communIssues" included. A renamed key would silently leave its
    // flag unset, and isOn would then read it as off.
    data.towstepverification = readBool(json, "towstepverification");
    data.battery = readBool(json, "battery");
    data.reading = readBool(json, "reading");
    data.live = readBool(json, "live");
    data.heartRate = readBool(json, "heartRate");
    data.spo2 = readBool(json, "spo2");
    data.report = readBool(json, "report");
    data.readingSetting = readBool(json, "readingSetting");
    data.expert = readBool(json, "expert");
    data.chat = readBool(json, "chat");
    data.notes = readBool(json, "notes");
    data.expertSetting = readBool(json, "expertSetting");
    data.community = readBool(json, "community");
    data.main = readBool(json, "main");
    data.communIssues = readBool(json, "communIssues");
    data.exploreCommunity = readBool(json, "exploreCommunity");
    data.profile = readBool(json, "profile");
    data.communitySetting = readBool(json, "communitySetting");
    data.deviceFilterType = readBool(json, "deviceFilterType");
    // vendorString keeps both ids in one text such as "1234,5678"; nothing here splits it on the
    // comma.
    data.vendorString = readString(json, "vendorString");
    data.portString = readString(json, "portString");
    data.gettingStarted = readBool(json, "gettingStarted");
    return data;
}

Json Data::toJson() const
{
    using JsonModel::write;
    // Writes the same 22 keys in the order they are read, so the encoded block decodes back to
    // equal fields.
    Json json = Json::object();
    json["towstepverification"] = write(towstepverification);
    json["battery"] = write(battery);
    json["reading"] = write(reading);
    json["live"] = write(live);
    json["heartRate"] = write(heartRate);
    json["spo2"] = write(spo2);
    json["report"] = write(report);
    json["readingSetting"] = write(readingSetting);
    json["expert"] = write(expert);
    json["chat"] = write(chat);
    json["notes"] = write(notes);
    json["expertSetting"] = write(expertSetting);
    json["community"] = write(community);
    json["main"] = write(main);
    json["communIssues"] = write(communIssues);
    json["exploreCommunity"] = write(exploreCommunity);
    json["profile"] = write(profile);
    json["communitySetting"] = write(communitySetting);
    json["deviceFilterType"] = write(deviceFilterType);
    json["vendorString"] = write(vendorString);
    json["portString"] = write(portString);
    json["gettingStarted"] = write(gettingStarted);
    return json;
}

} // namespace response_bloc
