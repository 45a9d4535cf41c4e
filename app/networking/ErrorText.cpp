/*
 * Forwards to FailureMessage::forUser, which picks the user's sentence.
 */
#include "networking/ErrorText.h"

#include "networking/FailureMessage.h"

QString errorText(std::exception_ptr error)
{
    return FailureMessage::forUser(std::move(error));
}
