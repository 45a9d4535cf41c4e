#pragma once

// The client of the back end's assistant service (its own port, Settings::
// assistantBaseUrl()): a plain POST of a JSON object of texts to
// "<root><path>", without the token or any header of the application's own
// but the content type, answered with the text to show.
//
// The body goes out with its keys in the order they were inserted (ordered
// JSON). Any status from 200 to 299 is success: the answer is the body as
// text (UTF-8 unless the answer names another character set), its direction
// controls neutralised (withDirectionControlsNeutralised). Failures:
// - no connection or a connection that breaks: FetchDataException("No
//   Internet connection"); a transfer that stalls for longer than
//   Settings::httpTimeoutMs(): RequestTimeoutError (a FetchDataException);
// - any other status: FetchDataException with the status message;
// - a body that is not text but a JSON object or array, or a web page (HTML,
//   by its content type or its start): FormatException.
//
// Each request uses a network manager of its own; the client may be destroyed
// while a request is under way.

#include "model/JsonModel.h"

#include <QCoroTask>
#include <QString>

class AssistantClient
{
public:
    // The root is Settings::assistantBaseUrl() unless given.
    explicit AssistantClient(QString baseUrl = {});

    const QString &baseUrl() const { return m_baseUrl; }

    // POSTs `body` to the root followed by `path` ("whatabout", "createchat").
    QCoro::Task<QString> post(QString path, Json body);

private:
    QString m_baseUrl;
};
