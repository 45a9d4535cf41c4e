#pragma once

// Server times are UTC. Pages show them in the computer's local time zone
// through these two helpers, written with a date pattern in the usual (ICU)
// letters and with English month and day names whatever the system locale.
//
// Patterns in use: "HH:mm", "HH:00", "d MMM", "MMM", "HH:mm d MMM yyyy",
// "HH:mm dd MMMM, yyyy", "EEEE, d MMM yyyy", "HH:mm EEEE, d MMMM yyyy",
// "EEEE, d MMM yyyy hh:mm a".

#include <QChar>
#include <QDateTime>
#include <QString>

// "yyyy-MM-ddTHH:mm:ss" (a literal T) read as UTC, written in local time.
// Whatever follows the seconds (fractions, a zone letter) is ignored; text of
// another form throws FormatException.
QString setDateTimeUtcToLocal(const QString &text, const QString &pattern);

// The same for "yyyy-MM-dd HH:mm:ss" (a blank between date and time).
QString setDateTimeUtcToLocalNew(const QString &text, const QString &pattern);

// Reads "yyyy-MM-dd<separator>HH:mm:ss..." as a UTC instant; throws
// FormatException when the text does not start with that form or names a day
// or time that does not exist.
QDateTime parseUtcServerTime(const QString &text, QChar separator);

// Converts an ICU-style date pattern to Qt's format letters: EEEE -> dddd,
// E..EEE -> ddd, a -> AP (so that hh becomes the 12-hour clock), y -> yyyy;
// d, dd, M..MMMM, yy, yyyy, H, HH, h, hh, m, mm, s, ss stay. Quoted text stays
// quoted. Any other pattern letter throws std::invalid_argument.
QString icuToQtDatePattern(const QString &pattern);
