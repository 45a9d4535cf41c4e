#pragma once

// The gateway to the report page's journal calendar: which days of a month
// are highlighted, and the journal of one day. Each operation reads the
// stored user id (none stored: raises MissingValueError and sends nothing),
// sends one GET request under reading/ through the repository's own
// ApiBaseHelper and decodes the answer; it catches nothing and does not
// judge the envelope's code (1 is success).
//
// Arguments are inserted into the query as given; characters that a URL may
// not carry (the blanks of a date) travel percent-encoded.
//
// An operation keeps the client alive while it runs, so the repository may be
// destroyed while a request is in flight.

#include "model/responseJournal/ResponseJournal.h"
#include "model/responseevent/ResponseHighLightDate.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class ReportRepository
{
public:
    // Every owner passes a new client, created for it.
    explicit ReportRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // The highlighted readings of a month: the month as 1 to 12 and the
    // year, both decimal without leading zeros ("3", "2024").
    QCoro::Task<ResponseHighLightDate> getHighlightDate(QString month, QString year);
    // The journal of a day, written "MM/dd/yyyy hh:mm AP" ("03/14/2023 12:00 AM").
    QCoro::Task<ResponseJournal> getPoupData(QString date);

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
