/*
 * Formats the report page's texts as pure functions. It reads the server's date-times, writes
 * dates and times in US English whatever the system language, and sets a table's listed count
 * against a remark's count. It also cleans and shortens file names, and shows journal readings
 * only when they fall within the device frames' range. lowReadingTime builds on readDateTime, and
 * every date text shares the fixed locale from english().
 */
#include "pages/readingdesktop/report/ReportTexts.h"

#include "device/FrameParser.h"
#include "pages/readingdesktop/heartrate/PeriodStatistics.h"
#include "widgets/PlainLabel.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

QLocale english()
{
    // A fixed locale, so month names, weekday names and the AM/PM marker never follow the system
    // language.
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

std::optional<QDateTime> ReportTexts::readDateTime(const QString &text)
{
    // Static, so it is compiled once. It is anchored only at the start, so
    // "2022-05-24T14:05:09.123Z" matches with the time 14:05:09 and the fraction and zone are
    // ignored.
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2}):(\d{2}))?)"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    QTime time(0, 0);
    // Group 4 is the optional time part; without it the time stays at midnight.
    if (match.hasCaptured(4))
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // Digits that form no real date or time, such as "2023-02-30" or an hour of 25, give nothing
    // rather than an invalid QDateTime.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // As written: a time without a zone, so no shift applies.
    return QDateTime(date, time, Qt::UTC);
}

QString ReportTexts::lowReadingTime(const std::optional<QString> &text)
{
    if (!text)
        return QStringLiteral("-");
    const std::optional<QDateTime> time = readDateTime(*text);
    // A text that does not read as a date-time is shown unchanged.
    if (!time)
        return *text;
    return english().toString(*time, QStringLiteral("hh:mm AP dd MMMM, yyyy"));
}

QString ReportTexts::noLowReadings()
{
    return QStringLiteral("No low readings in this period");
}

QString ReportTexts::listedOfCounted(const QString &remark, const QString &measure, int listed)
{
    // Built on each call because the measure varies; escaping makes the measure match literally.
    // With the remark "137 readings below 60 bpm and ..." and the measure "below 60 bpm", the
    // count is 137; a remark whose first clause names another measure does not match. Nine digits
    // at most keep toInt within int.
    const QRegularExpression counted(QStringLiteral("^(\\d{1,9}) readings? ") + QRegularExpression::escape(measure)
                                     + QStringLiteral("(?: and |$)"));
    const QRegularExpressionMatch match = counted.match(remark.trimmed());
    if (!match.hasMatch())
        return QString();
    const int count = match.captured(1).toInt();
    // Listed 30 of a counted 30 gives empty; listed 30 of 137 gives "30 of the 137 readings below
    // 60 bpm are listed."
    if (count <= listed)
        return QString();
    return QStringLiteral("%1 of the %2 readings %3 are listed.").arg(listed).arg(count).arg(measure);
}

QString ReportTexts::lowReadingsFailed()
{
    return QStringLiteral("The low readings could not be loaded.");
}

QString ReportTexts::figure(const QString &text)
{
    // Only the exact text "null" becomes "-"; an empty text stays empty.
    if (text == QLatin1String("null"))
        return QStringLiteral("-");
    return text;
}

QString ReportTexts::roleLine(const std::optional<QString> &userName, const std::optional<QString> &stageName)
{
    // This one user name gives the assistant role whatever the stage.
    if (userName && *userName == QLatin1String("UlvoCarer"))
        return QStringLiteral("AI assistant");
    return QStringLiteral("Patient - ")
        + (stageName && !stageName->isEmpty() ? isolatedText(*stageName) : QStringLiteral("-"));
}

QString ReportTexts::fileNamePart(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // Direction marks are dropped: in a file name they make it read
        // otherwise than it is (an extension that seems to be another). So is
        // the invisible word joiner that stands for a direction control in a
        // text from the server.
        const char16_t u = c.unicode();
        if (u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || u == 0x2060
            || (u >= 0x2066 && u <= 0x2069))
            continue;
        // For example "a/b:c" becomes "a_b_c"; control characters and DEL are replaced as well.
        const bool forbidden = u < 0x20 || u == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
        clean.append(forbidden ? QChar(u'_') : c);
    }
    // Trimming comes after the replacements, so blanks freed at either end by dropped marks go
    // too.
    return clean.trimmed();
}

QString ReportTexts::fileNameWithin(const QString &name, const QString &ending, int maxBytes)
{
    // When the ending alone exceeds maxBytes, room is negative and the result is the ending by
    // itself.
    const qsizetype room = maxBytes - ending.toUtf8().size();
    if (name.toUtf8().size() <= room)
        return name + ending;
    // Cutting at grapheme boundaries keeps combining marks and surrogate pairs together.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    // toNextBoundary returns -1 at the end of the text, which stops the loop.
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        // Each grapheme is measured on its own, and the sum equals the UTF-8 size of the kept
        // prefix. For "abcé" with ".pdf" in 7 bytes, room is 3: a, b and c fit, and é (2 bytes)
        // does not, so the result is "abc.pdf".
        const qsizetype more = QStringView(name).mid(kept, at - kept).toUtf8().size();
        if (bytes + more > room)
            break;
        bytes += more;
        kept = at;
    }
    return name.left(kept) + ending;
}

QString ReportTexts::withPdfExtension(const QString &path)
{
    // Only the file name is checked, so a folder named "x.pdf" does not count. "Report.PDF" is
    // kept as it is; "report" becomes "report.pdf".
    if (QFileInfo(path).fileName().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".pdf");
}

QString ReportTexts::monthTitle(QDate month)
{
    return english().toString(month, QStringLiteral("MMM yyyy"));
}

QString ReportTexts::dayRequestText(QDate day)
{
    // The day at midnight, so the time always reads "12:00 AM".
    return english().toString(QDateTime(day, QTime(0, 0)), QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

QString ReportTexts::popupTitle(QDate day)
{
    return english().toString(day, QStringLiteral("dddd dd MMMM yyyy"));
}

namespace {

QString journalReading(const std::optional<qint64> &value, qint64 lowest, qint64 highest, const QString &unit)
{
    // Both bounds are inclusive.
    if (!value || *value < lowest || *value > highest)
        return QStringLiteral("-");
    return QString::number(*value) + QLatin1Char(' ') + unit;
}

} // namespace

QString ReportTexts::journalHeartRate(const std::optional<qint64> &value)
{
    return journalReading(value, FrameParser::minHeartRate, FrameParser::maxHeartRate, QStringLiteral("bpm"));
}

QString ReportTexts::journalSpo2(const std::optional<qint64> &value)
{
    return journalReading(value, FrameParser::minSpo2, FrameParser::maxSpo2, QStringLiteral("%"));
}

QString ReportTexts::periodLine(int period, const QDateTime &made)
{
    // Period 1 has a wording of its own; every other period takes its title from PeriodStatistics.
    const QString name = period == 1 ? QStringLiteral("Today's") : PeriodStatistics::periodTitle(period);
    return name + QStringLiteral(" report, made on ")
        + english().toString(made, QStringLiteral("dd MMMM yyyy 'at' hh:mm AP"));
}
