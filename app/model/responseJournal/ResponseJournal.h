#pragma once

#include "model/responseJournal/FeelingData.h"
#include "model/responseJournal/HeatrateStatisticsDatewise.h"
#include "model/responseJournal/Meta.h"
#include "model/responseJournal/Spo2StatisticsDatewise.h"

namespace responseJournal {

// The journal of one day: its heart-rate and SpO2 statistics, the feeling
// recorded for it and the texts about its readings; code 1 of the envelope
// is success.
class ResponseJournal
{
public:
    std::optional<HeatrateStatisticsDatewise> heatrate_StatisticsDatewise;
    std::optional<Spo2StatisticsDatewise> spo2_StatisticsDatewise;
    std::optional<FeelingData> feelingData;
    std::optional<Meta> meta;

    // An absent or null object leaves its field unset; an object or a value
    // of another JSON kind fails the whole decoding.
    static ResponseJournal fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace responseJournal

using responseJournal::ResponseJournal;
