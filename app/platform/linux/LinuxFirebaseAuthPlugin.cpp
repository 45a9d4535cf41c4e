/*
 * Signs users in by phone number through the Identity Toolkit REST methods. Each public call
 * builds a JSON body and passes it to call(). call() takes the API key from the core plugin's
 * default app options and builds the URL from serviceRoot(). It creates one poster on first use
 * and turns transport failures, unreadable bodies and non-200 answers into FirebaseAuthException.
 * sendVerificationCode returns the session info that signInWithPhoneNumber later takes as the
 * verification id. A successful sign-in is kept as the current user until signOut.
 */
#include "platform/linux/LinuxFirebaseAuthPlugin.h"

#include "platform/api/FirebaseAuthException.h"
#include "platform/api/FirebaseCorePlugin.h"

#include <QUrlQuery>

namespace {
// "INVALID_CODE : detail" -> "invalid-code"
QString codeFromMessage(const QString &message)
{
    // Takes the text before the first colon, or the whole message if there is none. For example,
    // "TOO_MANY_ATTEMPTS_TRY_LATER : x" becomes "too-many-attempts-try-later".
    QString code = message.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    return code;
}

// Maps the service's error names onto the verification codes callers expect. The too-many-attempts
// prefix covers its suffixed variants, an empty message gives internal-error, and any other code
// passes through unchanged.
QString mapErrorCode(const QString &message)
{
    const QString code = codeFromMessage(message);
    if (code == QLatin1String("invalid-code"))
        return QStringLiteral("invalid-verification-code");
    if (code == QLatin1String("invalid-session-info") || code == QLatin1String("missing-session-info"))
        return QStringLiteral("invalid-verification-id");
    if (code == QLatin1String("missing-code"))
        return QStringLiteral("missing-verification-code");
    if (code == QLatin1String("missing-phone-number"))
        return QStringLiteral("invalid-phone-number");
    if (code.startsWith(QLatin1String("too-many-attempts")))
        return QStringLiteral("too-many-requests");
    return code.isEmpty() ? QStringLiteral("internal-error") : code;
}

// A missing key and a non-string value both give an empty string, so callers test isEmpty for
// either case.
QString text(const nlohmann::ordered_json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}
} // namespace

LinuxFirebaseAuthPlugin::LinuxFirebaseAuthPlugin(std::shared_ptr<FirebaseCorePlugin> core)
    : m_core(std::move(core))
{
}

LinuxFirebaseAuthPlugin::~LinuxFirebaseAuthPlugin() = default;

QString LinuxFirebaseAuthPlugin::serviceRoot() const
{
    if (m_emulatorHost.isEmpty())
        return QStringLiteral("https://identitytoolkit.googleapis.com/v1/");
    QString host = m_emulatorHost;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // an IPv6 literal
    return QStringLiteral("http://%1:%2/identitytoolkit.googleapis.com/v1/").arg(host).arg(m_emulatorPort);
}

QCoro::Task<void> LinuxFirebaseAuthPlugin::useAuthEmulator(QString host, int port)
{
    // Validation runs before anything is stored, so a rejected address leaves the previous target
    // in place.
    if (host.trimmed().isEmpty() || port <= 0 || port > 65535)
        throw FirebaseAuthException(QStringLiteral("invalid-emulator-address"),
                                    QStringLiteral("The emulator address %1:%2 is not valid.").arg(host).arg(port));
    m_emulatorHost = host.trimmed();
    m_emulatorPort = port;
    co_return;
}

QCoro::Task<void> LinuxFirebaseAuthPlugin::signOut()
{
    // Only the local user is forgotten; nothing is sent to the service.
    m_user.reset();
    co_return;
}

QCoro::Task<QString> LinuxFirebaseAuthPlugin::sendVerificationCode(QString phoneNumber)
{
    Json body = Json::object();
    body["phoneNumber"] = phoneNumber.toStdString();
    const Json answer = co_await call(QStringLiteral("sendVerificationCode"), std::move(body));
    // This session info is the verification id that signInWithPhoneNumber later sends back as
    // "sessionInfo".
    const QString sessionInfo = text(answer, "sessionInfo");
    if (sessionInfo.isEmpty())
        throw FirebaseAuthException(QStringLiteral("internal-error"),
                                    QStringLiteral("The answer carries no verification id."));
    co_return sessionInfo;
}

QCoro::Task<FirebaseUser> LinuxFirebaseAuthPlugin::signInWithPhoneNumber(QString verificationId, QString smsCode)
{
    Json body = Json::object();
    body["sessionInfo"] = verificationId.toStdString();
    body["code"] = smsCode.toStdString();
    const Json answer = co_await call(QStringLiteral("signInWithPhoneNumber"), std::move(body));
    FirebaseUser user;
    user.uid = text(answer, "localId");
    user.phoneNumber = text(answer, "phoneNumber");
    user.idToken = text(answer, "idToken");
    user.refreshToken = text(answer, "refreshToken");
    const auto isNew = answer.find("isNewUser");
    // isNewUser is true only when the field is present and is the boolean true.
    user.isNewUser = isNew != answer.end() && isNew->is_boolean() && isNew->get<bool>();
    // Only uid and idToken are required; the phone number and refresh token may stay empty. The
    // user is stored only after this check passes.
    if (user.uid.isEmpty() || user.idToken.isEmpty())
        throw FirebaseAuthException(QStringLiteral("internal-error"), QStringLiteral("The answer carries no user."));
    m_user = user;
    co_return user;
}

std::optional<FirebaseUser> LinuxFirebaseAuthPlugin::currentUser() const
{
    return m_user;
}

QCoro::Task<LinuxFirebaseAuthPlugin::Json> LinuxFirebaseAuthPlugin::call(QString method, Json body)
{
    // With no core plugin, or before initializeApp, there are no options, and the call fails with
    // no-app before anything is sent.
    const auto options = m_core ? m_core->defaultAppOptions() : std::nullopt;
    if (!options)
        throw FirebaseAuthException(QStringLiteral("no-app"), QStringLiteral("Firebase has not been initialised."));
    QString key = options->apiKey;
    // A substitute key is used only when the service root points at an emulator; against
    // production an empty key is sent as it is.
    if (key.isEmpty() && !m_emulatorHost.isEmpty())
        key = QStringLiteral("emulator-key");

    QUrl url(serviceRoot() + QStringLiteral("accounts:") + method);
    QUrlQuery query;
    // The key is percent-encoded before being added as the "key" query item.
    query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(key)));
    url.setQuery(query);

    // The poster is made once and reused. If the library fails to load, this call throws and the
    // next call tries again.
    if (!m_poster) {
        const PlatformServicesLibrary *library = PlatformServicesLibrary::instance();
        if (!library)
            throw FirebaseAuthException(QStringLiteral("network-request-failed"),
                                        QStringLiteral("The network library cannot be loaded."));
        m_poster = library->makePoster();
    }
    const PlatformServicesLibrary::Answer reply
        = co_await m_poster->post(url, QByteArray::fromStdString(body.dump()), m_timeoutMs);

    const int status = reply.status;
    // Sent once only: without an answer the request may have been carried out
    // (a code sent, a code used), which the user must know before asking again.
    if (status == 0 && reply.mayHaveArrived)
        throw FirebaseAuthException(QStringLiteral("timeout"), reply.error);
    // A zero status means no HTTP answer came back.
    if (status == 0)
        throw FirebaseAuthException(QStringLiteral("network-request-failed"), reply.error);
    const QByteArray &data = reply.body;
    // Parsing without exceptions yields a discarded value on malformed input. Because this runs
    // before the status test, an error status with an unreadable body reports internal-error with
    // that status.
    Json answer = Json::parse(data.constData(), data.constData() + data.size(), nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        throw FirebaseAuthException(QStringLiteral("internal-error"),
                                    QStringLiteral("Unreadable answer (status %1).").arg(status));
    // The error's "message" field is mapped to a code. Without a message, the code is
    // internal-error and the text is, for example, "Status 400".
    if (status != 200) {
        QString message;
        const auto error = answer.find("error");
        if (error != answer.end() && error->is_object())
            message = text(*error, "message");
        throw FirebaseAuthException(mapErrorCode(message),
                                    message.isEmpty() ? QStringLiteral("Status %1").arg(status) : message);
    }
    co_return answer;
}
