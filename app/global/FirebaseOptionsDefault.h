#pragma once

#include "platform/api/FirebaseOptions.h"

// The Firebase options of the running platform: the macOS set on macOS, the
// default set everywhere else. Every value is a setting of the build.
FirebaseOptions firebaseOptionsDefault();
