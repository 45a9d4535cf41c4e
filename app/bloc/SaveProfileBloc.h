#pragma once

// The signed-in user's saved items (common issues and community posts) for
// the health profile page, on a single-listener stream: fetched when the bloc
// is made (the whole list) and on every search.

#include "bloc/BlocChannel.h"
#include "repository/LoginRepository.h"

#include <memory>

class SaveProfileBloc
{
public:
    using Value = ApiResponse<ResponseProfileSaveList>;
    using Stream = SingleListenerStream<Value>;

    // Starts fetchSaveProfileList with the empty search.
    SaveProfileBloc();

    Stream &responseSaveListStream() { return m_saved.stream(); }
    Stream &responseSaveListSink() { return m_saved.stream(); }

    // LOADING "Fetching User Details", then the saved items whose title holds
    // the search text (all for the empty text).
    QCoro::Task<> fetchSaveProfileList(QString search);

private:
    std::shared_ptr<LoginRepository> m_loginRepository;
    BlocChannel<ResponseProfileSaveList, SingleListenerStream> m_saved;
};
