#pragma once

// Hexadecimal conversions of the device's frame bytes and of the uploaded
// raw blocks.

#include <QString>
#include <QtGlobal>

// Reads the whole text as a base-16 integer: digits 0-9 and letters a-f in
// either case, white space around it and one leading sign allowed. Anything
// else (including a value beyond 64 bits) throws FormatException.
qint64 hexToInt(const QString &text);

// Base 16 with upper-case letters, a minus sign in front of a negative number,
// and one "0" in front when that gives a single character: 0 -> "00",
// 10 -> "0A", 255 -> "FF", 256 -> "100", -5 -> "-5".
QString intToHexOut(qint64 value);
