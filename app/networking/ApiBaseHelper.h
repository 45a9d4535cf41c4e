#pragma once

// The one client through which App reaches the back end's REST API service
// (and, with whole addresses, the weather forecast and place details).
//
// Answers: 200/201 give the body decoded as JSON; 400/401/403 give
// {"meta": <body>} (a body that is a whole envelope, {"meta": {...}}, as it
// is); any other status and a failed connection raise
// FetchDataException, a transfer that times out (Settings::httpTimeoutMs())
// its kind RequestTimeoutError. A body
// that is not valid text in its character set raises TextDecodingError, one
// that is not JSON the JSON parser's error, both unchanged. The operations that
// send the token raise MissingValueError before sending when none is stored.
//
// A 401 answer to a request that carried the token (the picture upload's
// too) tells SessionEnd that the session has ended, before the caller gets
// the answer.
//
// Every request goes through the network manager of its thread
// (HttpExchange::manager()), so connections to the server are kept alive and
// reused; no answer is cached. An operation uses the helper only until its
// first suspension, so the helper may be destroyed while requests are still
// in flight.

#include "model/JsonModel.h"
#include "networking/StreamedResponse.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class ApiBaseHelper
{
public:
    // The root is Settings::apiBaseUrl() unless given.
    explicit ApiBaseHelper(QString baseUrl = {});
    ~ApiBaseHelper();
    ApiBaseHelper(const ApiBaseHelper &) = delete;
    ApiBaseHelper &operator=(const ApiBaseHelper &) = delete;

    const QString &baseUrl() const { return m_baseUrl; }

    QCoro::Task<Json> get(QString url);
    QCoro::Task<Json> post(QString url, Json body);
    QCoro::Task<Json> postToken(QString url, Json body);
    QCoro::Task<Json> postWithToken(QString url, Json body);
    // Goes out as POST, with the token.
    QCoro::Task<Json> put(QString url, Json body);
    QCoro::Task<Json> getWeather(QString url);
    QCoro::Task<Json> getPlace(QString url);
    QCoro::Task<Json> getBloc();
    // Multipart picture upload; completes as soon as the status line and headers
    // have arrived, without mapping the status. Raises MissingValueError when
    // no user id is stored, FileAccessError when the file cannot be opened and
    // TransportError when the connection fails before the headers arrive.
    QCoro::Task<std::unique_ptr<StreamedResponse>> EditProfile(QString filePath);

private:
    QString m_baseUrl;
};
