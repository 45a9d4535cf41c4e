#pragma once

#include "model/JsonModel.h"

namespace add_explorCommunity {

// The body that deletes a post.
class RequestDeleteExplorCommunity
{
public:
    std::optional<qint64> community_con_id;
    std::optional<QString> deleted_date;
    qint64 deleted_by = 0;

    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace add_explorCommunity

using add_explorCommunity::RequestDeleteExplorCommunity;
