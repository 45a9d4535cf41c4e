#pragma once

// The reading and sedentary records as the API keeps them, and the demo
// user's seeded history: a year of readings (every three hours, hourly over
// the last five weeks, every ten minutes over the last week, every minute
// today up to now, with a few gaps and zero readings) and a year of
// sedentary intervals (working days at the computer, lighter weekends).
// Other users start without history.

#include "FakeBackend.h"

#include <ctime>
#include <string>

namespace FakeStatistics {

// UTC "yyyy-MM-ddTHH:mm:ss.000Z".
std::string utcText(std::time_t seconds);

// The "reading" record of the API.
FakeJson readingRecord(int readingId, int userId, const std::string &date, int heartRate, int spo2, int cnum,
                       int fnum, int mnum, const std::string &raw1, const std::string &raw2);
// The "addsedentaryafter" record of the API.
FakeJson sedentaryRecord(int id, int userId, const std::string &start, const std::string &end,
                         const std::string &created);

// Fills the demo user's history up to now, once (the user's
// readingHistorySeeded flag); any other user is only marked as seeded. Call
// with the data lock held.
void seedHistory(FakeBackend &backend, FakeUser &user, std::time_t now);

} // namespace FakeStatistics
