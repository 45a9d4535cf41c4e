#pragma once

#include "model/JsonModel.h"

namespace tag_model {

// A topic of the feed.
class TagList
{
public:
    std::optional<qint64> tag_id;
    std::optional<QString> tag_name;

    static TagList fromJson(const Json &json);
    // All 2 keys in order, empty fields as null.
    Json toJson() const;
};

} // namespace tag_model

using tag_model::TagList;
