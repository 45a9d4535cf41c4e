/*
 * Three states, loading, completed and error, with their texts.
 */
#pragma once

#include <QString>

enum class Status { LOADING, COMPLETED, ERROR };

// "Status.LOADING", "Status.COMPLETED", "Status.ERROR".
QString statusText(Status status);
