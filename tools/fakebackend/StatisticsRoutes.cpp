#include "FakeBackend.h"

// Statistics of the readings and sedentary intervals that a user holds, by
// period.

void registerStatisticsRoutes(FakeBackend &)
{
}
