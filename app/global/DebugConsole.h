#pragma once

// The debug console: the lines the program writes about what it does (the
// window's and the application's events, the axis labels of the live
// charts, a few requests and answers, failures that show nothing else).
// On by default; QT_LOGGING_RULES="ulvo.console=false" silences them. Lines
// that carry what people wrote or personal data go to lcContent
// (Diagnostics.h) and lcProfileData (ProfileLog.h), which are off.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDebugConsole)
