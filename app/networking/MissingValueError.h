#pragma once

#include <stdexcept>

// A value that a request needs (the access token, the user id) is not in
// local storage; the request is not sent.
class MissingValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
