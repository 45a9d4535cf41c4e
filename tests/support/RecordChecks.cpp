/*
 * Turns decoded records and recorded requests into values tests compare directly: written-back
 * text, key lists, query values and a count of distinct request bodies.
 */
#include "RecordChecks.h"

#include <set>

QString decodedText(const Decoder &decode, const QString &body)
{
    try {
        return QString::fromStdString(decode(Json::parse(body.toStdString())).dump());
    } catch (const JsonTypeError &) {
        return QStringLiteral("error");
    }
}

QStringList keysOf(const FakeJson &object)
{
    QStringList keys;
    for (const auto &item : object.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

QString queryParam(const RecordedRequest &request, const std::string &name)
{
    const auto it = request.params.find(name);
    return it == request.params.end() ? QStringLiteral("<none>") : QString::fromStdString(it->second);
}

std::size_t distinctBodies(const FakeHttpServer &server, const std::string &path, std::size_t from)
{
    std::set<std::string> bodies;
    const std::vector<RecordedRequest> requests = server.requestsTo(path);
    // Requests before index from are skipped, and identical bodies count once, so a request sent
    // twice counts as one press.
    for (std::size_t i = from; i < requests.size(); ++i)
        bodies.insert(requests[i].body);
    return bodies.size();
}
