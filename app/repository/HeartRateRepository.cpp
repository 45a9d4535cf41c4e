/*
 * Builds the heart-rate and sedentary queries and decodes their answers. Each operation passes the
 * shared client, a path head ending in "user_id=" and a tail of "&"-joined parameters to
 * StoredUserRequest::get. That call places the stored user id between the head and the tail, and
 * the JSON answer becomes the model type named in the signature. The list and sedentary-point
 * requests share one fixed date pair, and the three statistics reports share another. The
 * low-reading request sends no dates, and only the Ai variant sends the caller's dates; the
 * repository keeps no state besides the client.
 */
#include "repository/HeartRateRepository.h"

#include "repository/StoredUserRequest.h"

namespace {

// The dates that the list and statistics requests always send; the back end
// chooses the days from the period code.
const QString heartRateListDates = QStringLiteral("&fromDate=2022-05-22 11:56:14.773&toDate=2022-05-22 19:38:40.033");
// Used by the three statistics operations, so editing this string changes all of them at once,
// while the list and sedentary-point requests keep their own pair.
const QString heartRateStatisticDates = QStringLiteral("&fromDate=5/24/2022 12:00:00 AM&toDate=5/24/2022 2:45:30");

} // namespace

// The unique owner passed in becomes a shared one, so the client can be shared with the requests
// that the operations start.
HeartRateRepository::HeartRateRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<heartrate::ResponseHeartRate> HeartRateRepository::getHeartRate(QString reportType)
{
    // For reportType "2" the tail is heartRateListDates followed by "&reportType=2", and
    // reportType is appended as given, without encoding.
    const Json answer = co_await StoredUserRequest::get(
        m_apiBaseHelper, QStringLiteral("reading/heatrate_ListDatewiseForReporttestnew?user_id="),
        heartRateListDates + QStringLiteral("&reportType=") + reportType);
    co_return heartrate::ResponseHeartRate::fromJson(answer);
}

QCoro::Task<heartratestatics::ResponseHeartRateStatistics>
HeartRateRepository::getHeartRateStatistic(QString reportType)
{
    const Json answer =
        co_await StoredUserRequest::get(m_apiBaseHelper, QStringLiteral("reading/heatrate_StatisticsDatewise?user_id="),
                                        heartRateStatisticDates + QStringLiteral("&reportType=") + reportType);
    co_return heartratestatics::ResponseHeartRateStatistics::fromJson(answer);
}

QCoro::Task<heartratestatics::ResponseHeartRateStatistics>
HeartRateRepository::getHeartRateStatisticAi(QString reportType, QString fromDate, QString toDate)
{
    // Here the caller's fromDate and toDate take the place of the fixed pair and are appended as
    // given, in the order fromDate, toDate, reportType.
    const Json answer = co_await StoredUserRequest::get(
        m_apiBaseHelper, QStringLiteral("reading/heatrate_StatisticsDatewise_ai?user_id="),
        QStringLiteral("&fromDate=") + fromDate + QStringLiteral("&toDate=") + toDate + QStringLiteral("&reportType=")
            + reportType);
    co_return heartratestatics::ResponseHeartRateStatistics::fromJson(answer);
}

QCoro::Task<heartratestatics::ResponseHeartRateStatistics>
HeartRateRepository::getHeartRateStatisticReport(QString reportType)
{
    const Json answer = co_await StoredUserRequest::get(
        m_apiBaseHelper, QStringLiteral("reading/heatrate_StatisticsDatewiseReport?user_id="),
        heartRateStatisticDates + QStringLiteral("&reportType=") + reportType);
    co_return heartratestatics::ResponseHeartRateStatistics::fromJson(answer);
}

QCoro::Task<law_datewiseDataHr::ResponseLawResultDatewiseHr> HeartRateRepository::getHrLawReport(QString reportType)
{
    // Only reportType follows the user id, so this endpoint gets no date range.
    const Json answer =
        co_await StoredUserRequest::get(m_apiBaseHelper, QStringLiteral("reading/GetLowResult_Datewise_hr?user_id="),
                                        QStringLiteral("&reportType=") + reportType);
    co_return law_datewiseDataHr::ResponseLawResultDatewiseHr::fromJson(answer);
}

QCoro::Task<reportSedenatry::ResponseSedenatryReport> HeartRateRepository::getSedentary(QString reportType)
{
    const Json answer =
        co_await StoredUserRequest::get(m_apiBaseHelper, QStringLiteral("reading/sedentary_Report?user_id="),
                                        heartRateListDates + QStringLiteral("&reportType=") + reportType);
    co_return reportSedenatry::ResponseSedenatryReport::fromJson(answer);
}

QCoro::Task<sedentary_statistics::ResponseStatstics>
HeartRateRepository::getSedentaryStatisticReport(QString reportType)
{
    const Json answer = co_await StoredUserRequest::get(
        m_apiBaseHelper, QStringLiteral("reading/sedentary_StatisticsDatewiseReport?user_id="),
        heartRateStatisticDates + QStringLiteral("&reportType=") + reportType);
    co_return sedentary_statistics::ResponseStatstics::fromJson(answer);
}
