#pragma once

#include "model/response_bloc/Data.h"
#include "model/response_bloc/Meta.h"

namespace response_bloc {

// The feature block: flags and device filter, sent without the token.
class ResponseBloc
{
public:
    std::optional<Data> data;
    std::optional<Meta> meta;

    static ResponseBloc fromJson(const Json &json);
    Json toJson() const;
};

} // namespace response_bloc

using response_bloc::ResponseBloc;
