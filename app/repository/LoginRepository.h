#pragma once

// The gateway to the user area of the REST API: the account requests (sign-in,
// sign-up, token renewal, the two mails), the profile, the feature block, the
// picture upload and profile save, saved items and the community activity.
// Each operation sends one request through the repository's own ApiBaseHelper
// and decodes the answer; it catches nothing. The caller judges the envelope's
// code (1 is success).

#include "model/RequestRefToken.h"
#include "model/RequestSaveDelete.h"
#include "model/RequestUser.h"
#include "model/RequestWithoutImage.h"
#include "model/profilefrom_activity/ResponseFromActivity.h"
#include "model/response_bloc/ResponseBloc.h"
#include "model/response_save_profile/ResponseProfileSaveList.h"
#include "model/response_save_profile/ResponseSaveDelete.h"
#include "model/responsegetuser/ResponseGetUser.h"
#include "model/responselogin/ResponseLogin.h"
#include "model/send_email/RequestSendEmail.h"
#include "model/send_email/ResponseSendEmail.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class LoginRepository
{
public:
    // Every user passes a new client, created for it.
    explicit LoginRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // Account requests, sent without the token. Decoding a user record stores
    // the session (see User::fromJson).
    QCoro::Task<ResponseLogin> login(RequestUser request);
    QCoro::Task<ResponseLogin> signup(RequestUser request);
    QCoro::Task<ResponseLogin> regeneratetoken(RequestRefToken request);
    QCoro::Task<ResponseSendEmail> sendForgotpassword(RequestSendEmail request);
    QCoro::Task<ResponseSendEmail> reSend(RequestSendEmail request);

    // A user's profile; a missing user id raises MissingValueError before sending.
    QCoro::Task<ResponseGetUser> getuser(std::optional<QString> userId);
    // The feature flags and device filter, sent without the token.
    QCoro::Task<ResponseBloc> getbloc();
    // Uploads a new profile picture and decodes the whole answer body.
    QCoro::Task<ResponseGetUser> EditProfile(QString filePath);
    // Saves the profile without a new picture.
    QCoro::Task<ResponseGetUser> WithoutImageEditProfile(RequestWithoutImage request);
    // Removes a saved item by its saved-item id.
    QCoro::Task<ResponseSaveDelete> saveDelete(RequestSaveDelete request);
    // Removes the saving of a common issue by the issue's id.
    QCoro::Task<ResponseSaveDelete> saveDeleteCommonIssue(RequestSaveDelete request);
    // The saved items whose title matches the search (empty for all); a
    // missing user id raises MissingValueError before sending.
    QCoro::Task<ResponseProfileSaveList> saveProfileList(std::optional<QString> userId, QString search);
    // The stored user's activity: "From community" lists the activity in the
    // user's conversations, any other kind the user's own activity. No stored
    // user id raises MissingValueError before sending.
    QCoro::Task<ResponseFromActivity> getFromYouActivity(QString kind, QString search);

    static inline const QString fromCommunity = QStringLiteral("From community");

private:
    std::unique_ptr<ApiBaseHelper> m_apiBaseHelper;
};
