#pragma once

#include <stdexcept>

// An answer body holds bytes that are not valid text in its character set.
class TextDecodingError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
