#pragma once

#include <stdexcept>
#include <string>

// The platform could not give a position.
class PositionError : public std::runtime_error
{
public:
    explicit PositionError(const std::string &what)
        : std::runtime_error(what)
    {
    }
};
