#pragma once

// One answer of the GIPHY web service: a page of items and where it lies in
// the whole result ("pagination": total_count, count, offset).

#include "model/JsonModel.h"
#include "model/giphy/GiphyObject.h"

#include <optional>
#include <vector>

namespace giphy {

class GiphyPage
{
public:
    std::vector<GiphyObject> data;
    std::optional<qint64> totalCount;
    std::optional<qint64> count;
    std::optional<qint64> offset;

    // Fails (JsonTypeError) when the answer is not an object, "data" is not a
    // list of objects or "pagination" is not an object.
    static GiphyPage fromJson(const Json &json);
};

} // namespace giphy
