// Server times shown in local time, with the computer's zone set to Asia/Tokyo.

#include "DateCases.h"

#include <QCoreApplication>
#include <QTest>

class TestDatesTokyo : public QObject
{
    Q_OBJECT
private slots:
    void convertsToLocalTime_data() { DateCases::addConversionRows(DateCases::Tokyo); }
    void convertsToLocalTime() { DateCases::checkConversion(); }
    void rejectsMalformedText_data() { DateCases::addMalformedRows(); }
    void rejectsMalformedText() { DateCases::checkMalformed(); }
    void ignoresTextAfterSeconds_data() { DateCases::addTrailingRows(); }
    void ignoresTextAfterSeconds() { DateCases::checkTrailing(); }
};

int main(int argc, char **argv)
{
    // The zone must be in place before Qt first reads the local time.
    DateCases::setZone("Asia/Tokyo");
    QCoreApplication app(argc, argv);
    TestDatesTokyo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dates_tokyo.moc"
