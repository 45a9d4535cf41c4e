#include "RecordChecks.h"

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
