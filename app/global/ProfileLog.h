#pragma once

// The diagnostic category of personal data: profile texts, phone numbers,
// e-mail addresses, saved requests, health readings and waveforms, places
// and coordinates. Off by default, so that a default run's output holds
// none of them; switch it on for a debugging run with
// QT_LOGGING_RULES="ulvo.profile.data.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcProfileData)
