// Server times shown in local time. CTest runs this executable once per time
// zone (UTC, Asia/Tokyo, Europe/London), naming the zone in ULVO_TEST_ZONE.

#include "DateCases.h"

#include <QCoreApplication>
#include <QTest>

namespace {
DateCases::Zone g_zone = DateCases::Utc;
}

class TestDates : public QObject
{
    Q_OBJECT
private slots:
    void convertsToLocalTime_data() { DateCases::addConversionRows(g_zone); }
    void convertsToLocalTime() { DateCases::checkConversion(); }
    void rejectsMalformedText_data() { DateCases::addMalformedRows(); }
    void rejectsMalformedText() { DateCases::checkMalformed(); }
    void ignoresTextAfterSeconds_data() { DateCases::addTrailingRows(); }
    void ignoresTextAfterSeconds() { DateCases::checkTrailing(); }
};

int main(int argc, char **argv)
{
    const QByteArray zone = qEnvironmentVariableIsSet("ULVO_TEST_ZONE") ? qgetenv("ULVO_TEST_ZONE") : "UTC";
    g_zone = zone == "Asia/Tokyo" ? DateCases::Tokyo : zone == "Europe/London" ? DateCases::London : DateCases::Utc;
    // The zone must be in place before Qt first reads the local time.
    DateCases::setZone(zone.constData());
    QCoreApplication app(argc, argv);
    TestDates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dates.moc"
