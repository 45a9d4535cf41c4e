#pragma once

// The text of a failure as the blocs and pages show it: an AppException's
// prefix and message ("Error During Communication: No Internet connection"),
// any other exception's what().

#include <QString>

#include <exception>

QString errorText(std::exception_ptr error);
