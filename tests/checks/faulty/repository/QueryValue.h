/*
 * An inline helper that returns its string unchanged.
 */
#pragma once
#include <QString>
inline QString queryValue(const QString &value) { return value; }
