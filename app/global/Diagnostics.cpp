/*
 * Masks secrets and personal content before text reaches the log. Key checks lower the key and
 * compare it with fixed lists. masked() walks a JSON copy recursively, maskedText() scans free
 * text with regexes, and maskedQuery() blanks URL parameter values. Whether content keys and query
 * values are hidden depends on whether lcContent and lcProfileData have debug output on at the
 * moment of the call.
 */
#include "global/Diagnostics.h"

#include "global/ProfileLog.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

// Only warnings and above are on by default, so masked() hides content unless logging rules turn
// debug on.
Q_LOGGING_CATEGORY(lcContent, "ulvo.content", QtWarningMsg)

namespace {
constexpr std::array<std::string_view, 7> secretKeys{
    "password", "cnf_password", "token", "refereshtoken", "refreshtoken", "idtoken", "authorization",
};

constexpr std::array<std::string_view, 7> contentKeys{
    "community_con_title", "community_con_content", "comment_content", "title", "description",
    "commonissuestitle",   "commonissuesdescription",
};

template <std::size_t N>
bool isOneOf(const std::string &key, const std::array<std::string_view, N> &keys)
{
    // The lists are all lowercase, so the key is lowered before comparing: 'refreshToken' matches
    // 'refreshtoken'.
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(keys.begin(), keys.end(), lower) != keys.end();
}

void maskInPlace(Json &value, bool hideContent)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // A matching key's whole value is replaced, even an object or array, and is not
            // descended into.
            if (Diagnostics::isSecretKey(it.key()) || (hideContent && Diagnostics::isContentKey(it.key())))
                it.value() = "***";
            else
                maskInPlace(it.value(), hideContent);
        }
    } else if (value.is_array()) {
        for (Json &element : value)
            maskInPlace(element, hideContent);
    }
}
} // namespace

bool Diagnostics::isSecretKey(const std::string &key)
{
    return isOneOf(key, secretKeys);
}

bool Diagnostics::isContentKey(const std::string &key)
{
    return isOneOf(key, contentKeys);
}

QString Diagnostics::masked(const Json &value)
{
    Json copy = value;
    maskInPlace(copy, !lcContent().isDebugEnabled());
    // Invalid UTF-8 inside a string must not make a log line throw.
    return QString::fromStdString(copy.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString Diagnostics::maskedText(const QString &text)
{
    QString masked = text;
    // The JSON parser quotes what it read last: "...; last read: '<piece>'",
    // perhaps followed by "; expected ...".
    const QString lastRead = QStringLiteral("last read: '");
    const qsizetype from = masked.indexOf(lastRead);
    if (from >= 0) {
        const qsizetype start = from + lastRead.size();
        // Prefers the quote before "'; expected", then the last quote, then the end of the text.
        // For example, "last read: 'abc'" masks abc.
        qsizetype end = masked.lastIndexOf(QStringLiteral("'; expected "));
        if (end < start)
            end = masked.lastIndexOf(QLatin1Char('\''));
        if (end < start)
            end = masked.size();
        masked.replace(start, end - start, QStringLiteral("***"));
    }
    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)[^\\s\"',;]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    masked.replace(bearer, QStringLiteral("\\1***"));
    static const QRegularExpression quotedPair(QStringLiteral("\"([A-Za-z_]+)\"\\s*:\\s*\"(?:[^\"\\\\]|\\\\.)*\"?"));
    static const QRegularExpression plainPair(QStringLiteral("\\b([A-Za-z_]+)=[^\\s&;,]+"));
    // Rebuilds the text match by match. It copies the stretch before each secret pair and replaces
    // only that pair, so non-secret pairs stay inside the copied spans.
    for (const QRegularExpression *pair : {&quotedPair, &plainPair}) {
        QString out;
        qsizetype copied = 0;
        auto matches = pair->globalMatch(masked);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (!isSecretKey(match.captured(1).toStdString()))
                continue;
            out += QStringView(masked).mid(copied, match.capturedStart(0) - copied);
            // Both forms are normalised: "token" : "x" becomes "token":"***".
            out += pair == &quotedPair ? QStringLiteral("\"%1\":\"***\"").arg(match.captured(1))
                                       : match.captured(1) + QStringLiteral("=***");
            copied = match.capturedEnd(0);
        }
        out += QStringView(masked).mid(copied);
        masked = out;
    }
    return masked;
}

QString Diagnostics::maskedQuery(const QString &address)
{
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    // The address comes back unchanged when it has no query or personal-data logging is on.
    if (query < 0 || lcProfileData().isDebugEnabled())
        return address;
    qsizetype end = address.indexOf(QLatin1Char('#'), query);
    if (end < 0)
        end = address.size();
    QStringList pairs = address.mid(query + 1, end - query - 1).split(QLatin1Char('&'));
    for (QString &pair : pairs) {
        // A parameter without a name is a value too.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // Empty pieces from '&&' or a trailing '&' stay empty. 'lat=51.5' becomes 'lat=***', and a
        // bare 'x' becomes '***'.
        if (!pair.isEmpty())
            pair = (equals >= 0 ? pair.left(equals + 1) : QString()) + QStringLiteral("***");
    }
    // The fragment from '#' onward is kept as it was.
    return address.left(query + 1) + pairs.join(QLatin1Char('&')) + address.mid(end);
}
