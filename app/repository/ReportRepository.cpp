/*
 * Fetches a month's highlighted days and one day's journal for the stored user through
 * StoredUserRequest::get. The caller's arguments are appended after the user id without encoding,
 * so month "3" and year "2024" give the tail "&month=3&year=2024".
 */
#include "repository/ReportRepository.h"

#include "repository/StoredUserRequest.h"

ReportRepository::ReportRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<ResponseHighLightDate> ReportRepository::getHighlightDate(QString month, QString year)
{
    const Json answer = co_await StoredUserRequest::get(
        m_apiBaseHelper, QStringLiteral("reading/getmonthwhise_HighlightData_feeling?user_id="),
        QStringLiteral("&month=") + month + QStringLiteral("&year=") + year);
    co_return ResponseHighLightDate::fromJson(answer);
}

QCoro::Task<ResponseJournal> ReportRepository::getPoupData(QString date)
{
    // The date is the only parameter after the user id.
    const Json answer = co_await StoredUserRequest::get(
        m_apiBaseHelper, QStringLiteral("reading/GetPopupdata?user_id="), QStringLiteral("&date=") + date);
    co_return ResponseJournal::fromJson(answer);
}
