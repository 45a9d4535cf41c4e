#pragma once

#include <stdexcept>

// An answer larger than Settings::maxAnswerBytes(), announced or received: it
// is not read (the transfer is aborted) and counts as an answer that could not
// be read, like one that is not valid text or JSON.
class AnswerTooLargeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
