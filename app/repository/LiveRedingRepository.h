#pragma once

// The gateway to the reading endpoints of the REST API: reading uploads,
// sedentary intervals and the top reading. Each operation sends one request
// through the repository's own ApiBaseHelper and decodes the answer; it
// catches nothing (FetchDataException, MissingValueError and decoding errors
// reach the caller). The caller judges the envelope's code (1 is success).
//
// An operation keeps the client alive while it runs, so the repository may be
// destroyed while a request is in flight.

#include "model/feeling_type/RequestFeeling.h"
#include "model/feeling_type/ResponseFeeling.h"
#include "model/gettopreading/ResponseGetTopReading.h"
#include "model/place_details/ResponsePlaceDetails.h"
#include "model/reading_live/RequestAddReading.h"
#include "model/reading_live/ResponseLiveReading.h"
#include "model/sedentary/RequestSedentary.h"
#include "model/sedentary/ResponseSedentary.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>

#include <memory>

class LiveRedingRepository
{
public:
    // Every owner passes a new client, created for it.
    explicit LiveRedingRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // POST reading/addreading with the token.
    QCoro::Task<ResponseLiveReading> insertRedingLiveList(RequestAddReading request);
    // POST reading/addsedentary with the token.
    QCoro::Task<ResponseSedentary> insertSedentaryTime(RequestSedentary request);
    // GET reading/GetTop1DataByUserIdWithsedentary?user_id=<stored user id>;
    // without a stored user id raises MissingValueError before sending.
    QCoro::Task<ResponseGetTopReading> getTopReading();
    // POST reading/add_how_to_feeling with the token.
    QCoro::Task<ResponseFeeling> insertFeelingType(RequestFeeling request);
    // GET the place details of the Places service (no token):
    // <places root>maps/api/place/details/json?placeid=<id>&key=<Places API key>.
    QCoro::Task<ResponsePlaceDetails> getplaceDetails(QString placeId);
    // GET the Places service's addresses in Great Britain for a typed text
    // (no token): <places root>maps/api/place/autocomplete/json?input=<text>
    // &key=<key>&types=address&language=en&components=country:gb. The
    // answer as it came (its "predictions" make Predictions::listFromAnswer).
    QCoro::Task<Json> getPlacePredictions(QString text, QString apiKey);

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
