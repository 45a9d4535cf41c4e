#pragma once

#include "model/feeling_type/ObjAddHowIFeeling.h"

namespace feeling_type {

// The body of a feeling upload: the feeling's position (1 "Sick" to
// 5 "Very Well") of the user, with the moment of sending (UTC, ISO 8601 with
// ".000Z") in the four dates and the user id in the three "*_by" keys. It
// carries the same keys, in the same order, as the stored feeling that the
// answer returns; every key is written, unset fields as null.
class RequestFeeling : public ObjAddHowIFeeling
{
};

} // namespace feeling_type

using feeling_type::RequestFeeling;
