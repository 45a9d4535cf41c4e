/*
 * Wraps each user-area endpoint in a coroutine that builds a path or JSON body, awaits one call on
 * the owned client and decodes the answer into its response model. Account requests use plain
 * post, saved-item removal uses postToken and the profile save uses put. The picture upload reads
 * a streamed answer and checks that it is UTF-8 before parsing it. Queries that carry a user id or
 * search text go through queryValue, and operations that take an optional user id reject an empty
 * one before building the request.
 */
#include "repository/LoginRepository.h"

#include "global/Diagnostics.h"
#include "global/ProfileLog.h"
#include "networking/MissingValueError.h"
#include "networking/TextDecodingError.h"
#include "repository/QueryValue.h"
#include "repository/StoredUserRequest.h"

#include <QDebug>
#include <QStringDecoder>

namespace {

// Returns a reference into the caller's optional, which stays valid only while that optional
// lives; callers use it at once to build a path.
const QString &requireUserId(const std::optional<QString> &userId)
{
    if (!userId)
        throw MissingValueError("No user id was given");
    return *userId;
}

// A query of the user id and the search text, both percent-encoded.
QString userSearchQuery(const QString &path, const QString &userId, const QString &search)
{
    // For user id "42" and search "a&b" this yields path + "?user_id=42&Search=a%26b", which keeps
    // the "&" inside the search value.
    return path + QStringLiteral("?user_id=") + queryValue(userId) + QStringLiteral("&Search=") + queryValue(search);
}

} // namespace

LoginRepository::LoginRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<ResponseLogin> LoginRepository::login(RequestUser request)
{
    const Json answer = co_await m_apiBaseHelper->post(QStringLiteral("AdminProfile/verify"), request.toJson());
    co_return ResponseLogin::fromJson(answer);
}

QCoro::Task<ResponseLogin> LoginRepository::signup(RequestUser request)
{
    const Json answer = co_await m_apiBaseHelper->post(QStringLiteral("register/newuser"), request.toJson());
    co_return ResponseLogin::fromJson(answer);
}

QCoro::Task<ResponseLogin> LoginRepository::regeneratetoken(RequestRefToken request)
{
    const Json answer =
        co_await m_apiBaseHelper->post(QStringLiteral("AdminProfile/regeneratetoken"), request.toJson());
    co_return ResponseLogin::fromJson(answer);
}

QCoro::Task<ResponseSendEmail> LoginRepository::sendForgotpassword(RequestSendEmail request)
{
    const Json answer =
        co_await m_apiBaseHelper->post(QStringLiteral("ConfirmEmail/sendmemailgorgotpwd"), request.toJson());
    co_return ResponseSendEmail::fromJson(answer);
}

QCoro::Task<ResponseSendEmail> LoginRepository::reSend(RequestSendEmail request)
{
    const Json answer = co_await m_apiBaseHelper->post(QStringLiteral("ConfirmEmail/sendmemail"), request.toJson());
    co_return ResponseSendEmail::fromJson(answer);
}

QCoro::Task<ResponseGetUser> LoginRepository::getuser(std::optional<QString> userId)
{
    const QString path = QStringLiteral("UserProfile/getuserdetail_byuserid?user_id=") + queryValue(requireUserId(userId));
    const Json answer = co_await m_apiBaseHelper->get(path);
    co_return ResponseGetUser::fromJson(answer);
}

QCoro::Task<ResponseBloc> LoginRepository::getbloc()
{
    const Json answer = co_await m_apiBaseHelper->getBloc();
    co_return ResponseBloc::fromJson(answer);
}

QCoro::Task<ResponseGetUser> LoginRepository::EditProfile(QString filePath)
{
    // The answer arrives as a stream, so the whole body is gathered with readAll before any
    // decoding.
    const std::unique_ptr<StreamedResponse> response = co_await m_apiBaseHelper->EditProfile(filePath);
    const QByteArray body = co_await response->readAll();
    // Stateless decoding treats the body as one complete piece. A malformed byte, such as a lone
    // 0xFF, sets hasError, which becomes a TextDecodingError instead of passing replacement
    // characters on to the JSON parser.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        throw TextDecodingError("The upload answer is not valid UTF-8 text");
    // toStdString re-encodes the checked text as UTF-8 for Json::parse, and whatever Json::parse
    // raises reaches the caller, since nothing here catches it.
    co_return ResponseGetUser::fromJson(Json::parse(text.toStdString()));
}

QCoro::Task<ResponseGetUser> LoginRepository::WithoutImageEditProfile(RequestWithoutImage request)
{
    const Json body = request.toJson();
    // The body is logged at debug level under lcProfileData, in the form that Diagnostics::masked
    // gives it, before the request goes out.
    qCDebug(lcProfileData).noquote() << Diagnostics::masked(body);
    const Json answer = co_await m_apiBaseHelper->put(QStringLiteral("UserProfile/editUserProfile"), body);
    co_return ResponseGetUser::fromJson(answer);
}

QCoro::Task<ResponseSaveDelete> LoginRepository::saveDelete(RequestSaveDelete request)
{
    const Json answer =
        co_await m_apiBaseHelper->postToken(QStringLiteral("commonissues/usermasterSave_delete"), request.toJson());
    co_return ResponseSaveDelete::fromJson(answer);
}

QCoro::Task<ResponseSaveDelete> LoginRepository::saveDeleteCommonIssue(RequestSaveDelete request)
{
    const Json answer = co_await m_apiBaseHelper->postToken(
        QStringLiteral("commonissues/usermasterSave_deleteFromCommonissue"), request.toJson());
    co_return ResponseSaveDelete::fromJson(answer);
}

QCoro::Task<ResponseProfileSaveList> LoginRepository::saveProfileList(std::optional<QString> userId, QString search)
{
    const QString path =
        userSearchQuery(QStringLiteral("commonissues/usermasterSave_List"), requireUserId(userId), search);
    const Json answer = co_await m_apiBaseHelper->get(path);
    co_return ResponseProfileSaveList::fromJson(answer);
}

QCoro::Task<ResponseFromActivity> LoginRepository::getFromYouActivity(QString kind, QString search)
{
    // The stored id is awaited first. The kind then picks the endpoint by an exact, case-sensitive
    // comparison, so "From community" lists conversation activity while "from community" falls
    // through to the user's own activity.
    const QString userId = co_await StoredUserRequest::userId();
    const QString path = kind == fromCommunity
        ? QStringLiteral("ExploreCommunity/ProfileActivictyInYourConversationwithgif")
        : QStringLiteral("ExploreCommunity/ProfileActivictyByYouwithgif");
    const Json answer = co_await m_apiBaseHelper->get(userSearchQuery(path, userId, search));
    co_return ResponseFromActivity::fromJson(answer);
}
