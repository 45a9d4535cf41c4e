#pragma once

// The profile of the signed-in user for the health profile page, on a
// single-listener stream: fetched when the bloc is made and on request.

#include "bloc/BlocChannel.h"
#include "repository/LoginRepository.h"

#include <memory>

class UserBloc
{
public:
    using Value = ApiResponse<ResponseGetUser>;
    using Stream = SingleListenerStream<Value>;

    // Starts fetchgetUserList.
    UserBloc();

    Stream &responsegetuserListStream() { return m_user.stream(); }
    Stream &responsegetuserListSink() { return m_user.stream(); }

    // LOADING "Fetching User Details", then the stored user's profile.
    QCoro::Task<> fetchgetUserList();

private:
    std::shared_ptr<LoginRepository> m_loginRepository;
    BlocChannel<ResponseGetUser, SingleListenerStream> m_user;
};
