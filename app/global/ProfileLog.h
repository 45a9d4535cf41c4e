#pragma once

// The diagnostic category of personal profile data (profile texts, phone
// numbers, saved requests). Off by default; switch it on for a debugging run
// with QT_LOGGING_RULES="ulvo.profile.data.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcProfileData)
