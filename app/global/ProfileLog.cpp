/*
 * Defines the category; QtInfoMsg as its threshold leaves debug output off by default.
 */
#include "global/ProfileLog.h"

Q_LOGGING_CATEGORY(lcProfileData, "ulvo.profile.data", QtInfoMsg)
