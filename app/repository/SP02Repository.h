#pragma once

// The gateway to the SpO2 statistics of the REST API: readings, statistics
// and low readings by period. Each operation reads the stored user id (none
// stored: raises MissingValueError and sends nothing), sends one GET request
// under reading/ through the repository's own ApiBaseHelper and decodes the
// answer; it catches nothing and does not judge the envelope's code (1 is
// success).
//
// reportType is the period code: "1" today, "2" week, "3" month, "4" year.
// Every argument is inserted into the query as given; characters that a URL
// may not carry (the blanks of the fixed dates) travel percent-encoded.
//
// An operation keeps the client alive while it runs, so the repository may be
// destroyed while a request is in flight.

#include "model/law_datewiseDateSpo2/ResponseLawResultDatewiseSpo2.h"
#include "model/spo2Statatics/ResponseSPO2Statics.h"
#include "model/spo2list/ResponseSPO2List.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class SP02Repository
{
public:
    // Every owner passes a new client, created for it.
    explicit SP02Repository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // The period's readings, one item per chart category.
    QCoro::Task<spo2list::ResponseSPO2List> getSPO2(QString reportType);
    // The period's lowest, highest and average SpO2.
    QCoro::Task<spo2Statatics::ResponseSPO2Statics> getSPO2Statistic(QString reportType);
    // The same for the days from fromDate to toDate (local times, as the caller writes them).
    QCoro::Task<spo2Statatics::ResponseSPO2Statics> getSPO2StatisticAi(QString reportType, QString fromDate,
                                                                      QString toDate);
    // The period's statistics as the report page shows them.
    QCoro::Task<spo2Statatics::ResponseSPO2Statics> getSPO2StatisticReport(QString reportType);
    // The period's low readings.
    QCoro::Task<law_datewiseDateSpo2::ResponseLawResultDatewiseSpo2> getSPO2LawDateReport(QString reportType);

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
