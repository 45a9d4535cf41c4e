#pragma once

#include "model/commonissue_save/CommonissuesSave.h"
#include "model/commonissue_save/Meta.h"

namespace commonissue_save {

// The answer to a save: the new saved-list entry and the envelope.
class ResponseSave
{
public:
    std::optional<CommonissuesSave> commonissuesSave;
    std::optional<Meta> meta;

    static ResponseSave fromJson(const Json &json);
    Json toJson() const;
};

} // namespace commonissue_save

using commonissue_save::ResponseSave;
