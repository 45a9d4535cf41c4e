#pragma once

#include "model/JsonModel.h"

namespace response_bloc {

// The feature flags and the device filter. A flag that the block does not
// carry as true counts as off (isOn).
class Data
{
public:
    std::optional<bool> towstepverification;
    std::optional<bool> battery;
    std::optional<bool> reading;
    std::optional<bool> live;
    std::optional<bool> heartRate;
    std::optional<bool> spo2;
    std::optional<bool> report;
    std::optional<bool> readingSetting;
    std::optional<bool> expert;
    std::optional<bool> chat;
    std::optional<bool> notes;
    std::optional<bool> expertSetting;
    std::optional<bool> community;
    std::optional<bool> main;
    std::optional<bool> communIssues;
    std::optional<bool> exploreCommunity;
    std::optional<bool> profile;
    std::optional<bool> communitySetting;
    std::optional<bool> deviceFilterType;
    std::optional<QString> vendorString; // "vendorId,productId" in decimal
    std::optional<QString> portString;
    std::optional<bool> gettingStarted;

    static bool isOn(const std::optional<bool> &flag) { return flag.value_or(false); }

    static Data fromJson(const Json &json);
    // All 22 keys, empty fields as null.
    Json toJson() const;
};

} // namespace response_bloc
