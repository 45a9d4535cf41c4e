#pragma once

// The gateway to the heart-rate and sedentary statistics of the REST API:
// readings, statistics and low readings by period, and sedentary time by
// period. Each operation reads the stored user id (none stored: raises
// MissingValueError and sends nothing), sends one GET request under reading/
// through the repository's own ApiBaseHelper and decodes the answer; it
// catches nothing and does not judge the envelope's code (1 is success).
//
// reportType is the period code: "1" today, "2" week, "3" month, "4" year.
// Every argument is inserted into the query as given; characters that a URL
// may not carry (the blanks of the fixed dates) travel percent-encoded.
//
// An operation keeps the client alive while it runs, so the repository may be
// destroyed while a request is in flight.

#include "model/heartrate/ResponseHeartRate.h"
#include "model/heartratestatics/ResponseHeartRateStatistics.h"
#include "model/law_datewiseDataHr/ResponseLawResultDatewiseHr.h"
#include "model/reportSedenatry/ResponseSedenatryReport.h"
#include "model/sedentary_statistics/ResponseStatstics.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class HeartRateRepository
{
public:
    // Every owner passes a new client, created for it.
    explicit HeartRateRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // The period's readings, one item per chart category.
    QCoro::Task<heartrate::ResponseHeartRate> getHeartRate(QString reportType);
    // The period's lowest, highest and average heart rate.
    QCoro::Task<heartratestatics::ResponseHeartRateStatistics> getHeartRateStatistic(QString reportType);
    // The same for the days from fromDate to toDate (local times, as the caller writes them).
    QCoro::Task<heartratestatics::ResponseHeartRateStatistics> getHeartRateStatisticAi(QString reportType,
                                                                                      QString fromDate,
                                                                                      QString toDate);
    // The period's statistics as the report page shows them.
    QCoro::Task<heartratestatics::ResponseHeartRateStatistics> getHeartRateStatisticReport(QString reportType);
    // The period's low readings.
    QCoro::Task<law_datewiseDataHr::ResponseLawResultDatewiseHr> getHrLawReport(QString reportType);
    // The period's sedentary minutes, point by point.
    QCoro::Task<reportSedenatry::ResponseSedenatryReport> getSedentary(QString reportType);
    // The period's shortest, longest and total sedentary time.
    QCoro::Task<sedentary_statistics::ResponseStatstics> getSedentaryStatisticReport(QString reportType);

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
