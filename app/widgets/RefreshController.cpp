/*
 * Keeps two independent states, one for refresh and one for load-more. They change only through
 * setRefresh and setLoad, which emit a change signal only when the value differs. The request
 * methods start an operation and emit its request signal; the report methods record how it ended.
 */
#include "widgets/RefreshController.h"

RefreshController::RefreshController(QObject *parent)
    : QObject(parent)
{
}

bool RefreshController::canLoad() const
{
    return m_load != LoadState::Loading && m_load != LoadState::NoMoreData;
}

void RefreshController::requestRefresh()
{
    if (isRefreshing())
        return;
    setRefresh(RefreshState::Refreshing);
    emit refreshRequested();
}

void RefreshController::requestLoading()
{
    if (isLoading())
        return;
    setLoad(LoadState::Loading);
    emit loadingRequested();
}

void RefreshController::refreshCompleted()
{
    // A completed refresh also puts a Completed, Failed or NoMoreData load back to Idle, but
    // leaves a running load as it is.
    setRefresh(RefreshState::Completed);
    // A refreshed list may have more again.
    if (m_load != LoadState::Loading)
        setLoad(LoadState::Idle);
}

void RefreshController::refreshFailed()
{
    setRefresh(RefreshState::Failed);
}

// A loadComplete after loadNoData leaves NoMoreData; any other state becomes Completed.
void RefreshController::loadComplete()
{
    // A load that found nothing more keeps saying so.
    if (m_load != LoadState::NoMoreData)
        setLoad(LoadState::Completed);
}

void RefreshController::loadFailed()
{
    setLoad(LoadState::Failed);
}

void RefreshController::loadNoData()
{
    setLoad(LoadState::NoMoreData);
}

void RefreshController::resetNoData()
{
    // Acts only on NoMoreData; Failed or Completed stay as they are.
    if (m_load == LoadState::NoMoreData)
        setLoad(LoadState::Idle);
}

void RefreshController::setRefresh(RefreshState state)
{
    if (m_refresh == state)
        return;
    m_refresh = state;
    emit refreshStateChanged(state);
}

void RefreshController::setLoad(LoadState state)
{
    if (m_load == state)
        return;
    m_load = state;
    emit loadStateChanged(state);
}
