#pragma once

// The diagnostic log sink of the home screen and the live page: it finds
// logfile.txt in the user's documents directory and drops the text; the file
// is never written.

#include <QString>

class CounterStorage
{
public:
    // The path of the log file (nothing is created).
    static QString logFilePath();
    void writeLog(const QString &text);
};
