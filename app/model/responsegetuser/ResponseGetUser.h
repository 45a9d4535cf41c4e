#pragma once

#include "model/responsegetuser/Meta.h"
#include "model/responsegetuser/Userprofile.h"

namespace responsegetuser {

// The answer of the profile read, the picture upload and the profile save.
class ResponseGetUser
{
public:
    std::optional<Userprofile> userprofile;
    std::optional<Meta> meta;

    static ResponseGetUser fromJson(const Json &json);
    Json toJson() const;
};

} // namespace responsegetuser

using responsegetuser::ResponseGetUser;
