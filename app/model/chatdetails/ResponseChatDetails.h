#pragma once

#include "model/chatdetails/ChatDetail.h"
#include "model/chatdetails/Meta.h"

#include <vector>

namespace chatdetails {

// The answer of the message detail request.
class ResponseChatDetails
{
public:
    std::optional<ChatDetail> chatDetail;
    std::optional<Meta> meta;

    // Nested records and lists are decoded only when present; a value of
    // another JSON kind fails the whole decoding.
    static ResponseChatDetails fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace chatdetails

using chatdetails::ResponseChatDetails;
