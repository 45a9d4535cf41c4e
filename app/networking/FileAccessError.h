#pragma once

#include <stdexcept>

// A file that a request streams cannot be opened for reading.
class FileAccessError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
