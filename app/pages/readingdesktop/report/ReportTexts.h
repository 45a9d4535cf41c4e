#pragma once

// The texts of the report page, its journal and its PDF that follow rules of
// their own. Pure functions; dates and times in English whatever the
// system's language.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class ReportTexts
{
public:
    ReportTexts() = delete;

    // A date-time as the server writes it, read as written (no change of
    // zone): "yyyy-MM-ddTHH:mm:ss" or with a blank for the "T", anything
    // after the seconds (a fraction, a zone mark) ignored; a date alone
    // ("yyyy-MM-dd") is its midnight. Nothing for any other text.
    static std::optional<QDateTime> readDateTime(const QString &text);

    // The time of a low reading: "02:05 PM 24 May, 2022" (12-hour clock with
    // its AM/PM marker). A text that is not a date-time is shown as it
    // stands; an absent one as "-".
    static QString lowReadingTime(const std::optional<QString> &text);

    // What a table of low readings shows without rows (page and PDF).
    static QString noLowReadings();
    // What stands there when the list could not be loaded (or was refused).
    static QString lowReadingsFailed();
    // What follows a table of low readings that holds fewer rows than the
    // period's remark counts ("137 readings below 60 bpm", also followed by
    // " and ..."; `measure` is the remark's "below 60 bpm" or "below 90 %"):
    // "30 of the 137 readings below 60 bpm are listed." Empty when the
    // remark counts no more than the table holds, or counts nothing.
    static QString listedOfCounted(const QString &remark, const QString &measure, int listed);

    // A statistic as the report shows it: "" (not loaded) stays empty, an
    // absent value ("null") shows "-", anything else as it stands.
    static QString figure(const QString &text);

    // The role line under the user name: "AI assistant" for the user name
    // "UlvoCarer", otherwise "Patient - " and the stage ("-" without one),
    // the stage kept to itself (isolatedText).
    static QString roleLine(const std::optional<QString> &userName, const std::optional<QString> &stageName);

    // A text made fit to stand in a file name: every character that a file
    // name cannot hold on the usual systems (/ \ : * ? " < > | and control
    // characters) becomes "_"; direction marks are dropped, and so are
    // blanks at the ends.
    static QString fileNamePart(const QString &text);
    // The most bytes of a file name on the usual file systems, in UTF-8.
    static constexpr int maxFileNameBytes = 255;
    // `name` followed by `ending`, within `maxBytes` bytes of UTF-8: a name
    // too long loses its end, cut between two characters as the reader sees
    // them (never inside a character or a surrogate pair); the ending stays
    // whole.
    static QString fileNameWithin(const QString &name, const QString &ending, int maxBytes);
    // The path with ".pdf" appended unless its file name already ends in
    // ".pdf" (letter case ignored).
    static QString withPdfExtension(const QString &path);

    // The month heading: "Mar 2023".
    static QString monthTitle(QDate month);
    // A day as the journal request sends it: "03/14/2023 12:00 AM".
    static QString dayRequestText(QDate day);
    // The day popup's title: "Tuesday 14 March 2023".
    static QString popupTitle(QDate day);
    // A statistic of the day popup: "72 bpm", "95 %". None, 0 or a figure
    // the device cannot give (outside its frames' range: a heart rate of 30
    // to 180 bpm, an SpO2 of 70 to 100 %) is no reading and shows "-".
    static QString journalHeartRate(const std::optional<qint64> &value);
    static QString journalSpo2(const std::optional<qint64> &value);
    // The line that names the report's period and when it was made:
    // "Week report, made on 14 March 2023 at 03:20 PM".
    static QString periodLine(int period, const QDateTime &made);
};
