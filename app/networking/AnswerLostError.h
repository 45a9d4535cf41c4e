#pragma once

#include "networking/RequestTimeoutError.h"

// A POST whose request went out whole and whose answer never came: the
// connection closed or the transfer stalled after the server had all of it.
// The server may have done what it asked, so the request is not one to
// repeat blindly: what it changes is loaded again, or the user is asked to
// look first (RequestAttempt). It is a RequestTimeoutError, so that a reader
// that only tells "no answer" from the rest keeps doing so.
class AnswerLostError : public RequestTimeoutError
{
};
