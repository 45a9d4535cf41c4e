#pragma once

#include "platform/api/FirebaseException.h"

// A failed Firebase Authentication call. Codes: "no-app" (Firebase not
// initialised), "network-request-failed" (no answer, or the time-out),
// "invalid-phone-number", "invalid-verification-code",
// "invalid-verification-id", "session-expired", "too-many-requests",
// "internal-error" (an answer that cannot be read), or the service's error
// message in lower case with dashes.
class FirebaseAuthException : public FirebaseException
{
public:
    using FirebaseException::FirebaseException;
};
