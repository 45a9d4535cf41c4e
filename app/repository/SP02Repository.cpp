/*
 * Builds the SpO2 queries and decodes their answers, in the same way as the heart-rate requests.
 * Each operation passes the shared client, a path head ending in "user_id=" and a tail of
 * parameters to StoredUserRequest::get, which places the stored user id between them. The list
 * uses one fixed date pair and the two statistics reports use another. The Ai variant sends the
 * caller's dates, and the low-result request sends only the period code.
 */
#include "repository/SP02Repository.h"

#include "repository/StoredUserRequest.h"

namespace {

// The dates that the list and statistics requests always send; the back end
// chooses the days from the period code. The list's end time carries " PM".
const QString spo2ListDates = QStringLiteral("&fromDate=5/24/2022 12:00:00 AM&toDate=5/24/2022 2:45:30 PM");
// Shared by getSPO2Statistic and getSPO2StatisticReport. Its end time carries no AM or PM, so the
// two date pairs differ only there.
const QString spo2StatisticDates = QStringLiteral("&fromDate=5/24/2022 12:00:00 AM&toDate=5/24/2022 2:45:30");

} // namespace

// The unique owner passed in becomes shared, so the requests can hold the client too.
SP02Repository::SP02Repository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<spo2list::ResponseSPO2List> SP02Repository::getSPO2(QString reportType)
{
    const Json answer = co_await StoredUserRequest::get(
        m_apiBaseHelper, QStringLiteral("reading/spo2_ListDatewiseForReporttestnew?user_id="),
        spo2ListDates + QStringLiteral("&reportType=") + reportType);
    co_return spo2list::ResponseSPO2List::fromJson(answer);
}

QCoro::Task<spo2Statatics::ResponseSPO2Statics> SP02Repository::getSPO2Statistic(QString reportType)
{
    const Json answer =
        co_await StoredUserRequest::get(m_apiBaseHelper, QStringLiteral("reading/SPO2_StatisticsDatewise?user_id="),
                                        spo2StatisticDates + QStringLiteral("&reportType=") + reportType);
    co_return spo2Statatics::ResponseSPO2Statics::fromJson(answer);
}

QCoro::Task<spo2Statatics::ResponseSPO2Statics> SP02Repository::getSPO2StatisticAi(QString reportType, QString fromDate,
                                                                                   QString toDate)
{
    // fromDate and toDate are placed as given ahead of reportType, which gives a tail such as
    // "&fromDate=<from>&toDate=<to>&reportType=1".
    const Json answer =
        co_await StoredUserRequest::get(m_apiBaseHelper, QStringLiteral("reading/SPO2_StatisticsDatewise_ai?user_id="),
                                        QStringLiteral("&fromDate=") + fromDate + QStringLiteral("&toDate=") + toDate
                                            + QStringLiteral("&reportType=") + reportType);
    co_return spo2Statatics::ResponseSPO2Statics::fromJson(answer);
}

QCoro::Task<spo2Statatics::ResponseSPO2Statics> SP02Repository::getSPO2StatisticReport(QString reportType)
{
    const Json answer = co_await StoredUserRequest::get(
        m_apiBaseHelper, QStringLiteral("reading/SPO2_StatisticsDatewiseReport?user_id="),
        spo2StatisticDates + QStringLiteral("&reportType=") + reportType);
    co_return spo2Statatics::ResponseSPO2Statics::fromJson(answer);
}

QCoro::Task<law_datewiseDateSpo2::ResponseLawResultDatewiseSpo2>
SP02Repository::getSPO2LawDateReport(QString reportType)
{
    // No dates are sent here, so the tail is just "&reportType=" followed by the code.
    const Json answer =
        co_await StoredUserRequest::get(m_apiBaseHelper, QStringLiteral("reading/GetLowResult_Datewise_spo2?user_id="),
                                        QStringLiteral("&reportType=") + reportType);
    co_return law_datewiseDateSpo2::ResponseLawResultDatewiseSpo2::fromJson(answer);
}
