/*
 * Carries the common-issues page's data and requests. One bloc serves the shown tab, and
 * setSelectedTab swaps it and emits blocReplaced, so the page resubscribes. The coroutine actions
 * each hold a ticket of their kind from m_gate; a second request of the same kind gets an empty
 * ticket and does nothing. Results reach the page only through signals, and each is sent only
 * after AliveGuard confirms the object still exists. Saves and removals both end in marked, which
 * reports failures and refetches the shown tab's list when the request is done or maybe done.
 */
#include "pages/communitydesktop/commonissues/CommonIssuePageState.h"

#include "global/AliveGuard.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "networking/Attempt.h"

#include <QDateTime>
#include <QDebug>

CommonIssuePageState::CommonIssuePageState(QObject *parent)
    : QObject(parent)
    , m_commonIssueBloc(std::make_unique<CommonIssueBloc>(CommonIssueRepository::latest))
    , m_commonIssueRepository(std::make_unique<CommonIssueRepository>(std::make_unique<ApiBaseHelper>()))
    , m_gate([this] { emit changed(); })
{
}

CommonIssuePageState::~CommonIssuePageState()
{
    // Only the bloc held now is disposed here.
    m_commonIssueBloc->dispose();
}

LoginRepository &CommonIssuePageState::loginRepository()
{
    // Built on first use only; later calls return the same repository.
    if (!m_loginRepository)
        m_loginRepository = std::make_unique<LoginRepository>(std::make_unique<ApiBaseHelper>());
    return *m_loginRepository;
}

void CommonIssuePageState::setSelectedTab(int index)
{
    m_selectedTab = index;
    // Assigning a new bloc destroys the old one. blocReplaced then lets the page drop its old
    // subscriptions and listen to the new streams.
    m_commonIssueBloc = std::make_unique<CommonIssueBloc>(index == 1 ? CommonIssueRepository::top
                                                                     : CommonIssueRepository::latest);
    emit blocReplaced();
    emit changed();
}

void CommonIssuePageState::refetch(int tab)
{
    // Tab 1 fetches the top list; any other value fetches the latest list.
    if (tab == 1)
        m_commonIssueBloc->fetchAllCommonTopIssueList(QString());
    else
        m_commonIssueBloc->fetchAllCommonIssueList(QString());
}

void CommonIssuePageState::toggleSearch()
{
    m_showSearch = !m_showSearch;
    searchController.clear();
    emit changed();
}

void CommonIssuePageState::textChange(const QString &text)
{
    if (m_selectedTab == 1)
        m_commonIssueBloc->fetchAllCommonTopIssueList(text);
    else
        m_commonIssueBloc->fetchAllCommonIssueList(text);
}

QCoro::Task<> CommonIssuePageState::showDialogFunc(Listcommonissues item)
{
    // Views and marks use separate kinds, so a view and a save can both be on their way at once.
    RequestGate::Ticket ticket = m_gate.enter(viewRequest);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    // The view is the viewer's: it goes out under the signed-in user's id.
    const std::optional<qint64> viewer = co_await LocalStorageService::getUserIdNumber();
    // Without a stored user id, nothing opens and no alert shows.
    if (!viewer || !alive)
        co_return;
    RequestAddView request;
    request.commonissues_id = item.commonissues_id;
    // The view's time goes out as UTC text of the present moment.
    request.created_date = RequestTime::utcText(QDateTime::currentDateTime());
    request.created_by = *viewer;
    const auto answer =
        co_await Attempt<ResponseView>::answered("The view was not recorded:", m_commonIssueRepository->addView(std::move(request)));
    if (!alive)
        co_return;
    // A view whose answer was lost has most likely been counted: the issue
    // opens, since asking again would count it twice.
    if (answer || answer.failure.answerLost)
        emit detailRequested(item);
    else
        emit alertRequested(answer.failure.text);
}

void CommonIssuePageState::marked(const RequestFailure *failure)
{
    // Done, or maybe done: the list is loaded again to show the mark as the
    // server has it, and the dialog, which shows the old one, closes.
    if (failure)
        emit alertRequested(failure->text);
    if (failure && !failure->answerLost)
        return;
    refetch(m_selectedTab);
    emit detailCloseRequested();
    emit changed();
}

QCoro::Task<> CommonIssuePageState::onSaveClick(Listcommonissues item)
{
    RequestGate::Ticket ticket = m_gate.enter(markRequest);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    // An issue without an id is never saved.
    if (!userId || !alive || !item.commonissues_id)
        co_return;
    const RequestCommonIssue request = RequestCommonIssue::forIssue(*item.commonissues_id, *userId);
    // Saving uses a new repository for each call, while removal uses the shared loginRepository.
    CommonIssueRepository repository(std::make_unique<ApiBaseHelper>());
    const auto answer =
        co_await Attempt<ResponseSave>::answered("The issue was not saved:", repository.saveCommonIssue(request));
    if (alive)
        marked(answer ? nullptr : &answer.failure);
}

QCoro::Task<> CommonIssuePageState::deleteSaveData(Listcommonissues item)
{
    RequestGate::Ticket ticket = m_gate.enter(markRequest);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!userId || !alive)
        co_return;
    // The list holds no saved-entry id: the issue's id names the saving.
    const auto answer = co_await Attempt<ResponseSaveDelete>::answered(
        "The saving was not removed:",
        loginRepository().saveDeleteCommonIssue(RequestSaveDelete(JsonModel::write(item.commonissues_id), *userId)));
    if (alive)
        marked(answer ? nullptr : &answer.failure);
}
