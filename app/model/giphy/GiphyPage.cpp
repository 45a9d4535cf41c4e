/*
 * Decodes one GIPHY answer into its list of items and its three pagination numbers.
 */
#include "model/giphy/GiphyPage.h"

namespace giphy {

GiphyPage GiphyPage::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "GIPHY answer");
    GiphyPage page;
    // A missing or null "data" gives an empty page rather than a failure.
    page.data = JsonModel::readList<GiphyObject>(json, "data").value_or(std::vector<GiphyObject>{});
    const auto pagination = json.find("pagination");
    // A null "pagination" is treated like an absent one, leaving all three numbers empty.
    if (pagination != json.end() && !pagination->is_null()) {
        if (!pagination->is_object())
            throw JsonTypeError("pagination", "object", *pagination);
        page.totalCount = JsonModel::readInt(*pagination, "total_count");
        page.count = JsonModel::readInt(*pagination, "count");
        page.offset = JsonModel::readInt(*pagination, "offset");
    }
    return page;
}

} // namespace giphy
