#pragma once

#include "model/JsonModel.h"

namespace requesthugandhelp {

// The body that takes back a hug or a helpful mark on a post.
class RequestRemoveHelp
{
public:
    std::optional<QString> community_con_uid;
    qint64 user_id = 0;

    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace requesthugandhelp

using requesthugandhelp::RequestRemoveHelp;
