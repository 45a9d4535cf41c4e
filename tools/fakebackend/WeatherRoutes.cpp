#include "FakeBackend.h"

// The weather forecast of the API server, and stand-ins for the Places web
// service and the weather icon server.

void registerWeatherRoutes(FakeBackend &)
{
}
