#pragma once

// The text of a failure as the blocs and pages show it to the user: an
// AppException's prefix and message ("Error During Communication: No
// Internet connection"), a plain sentence for anything else (see
// FailureMessage). The details belong in the diagnostic output:
// FailureMessage::details / log.

#include <QString>

#include <exception>

QString errorText(std::exception_ptr error);
