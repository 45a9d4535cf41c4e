/*
 * Defines the console's logging category, with every level on by default.
 */
#include "global/DebugConsole.h"

Q_LOGGING_CATEGORY(lcDebugConsole, "ulvo.console")
