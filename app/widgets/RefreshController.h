#pragma once

// What a pull-to-refresh and load-more list (RefreshLoadList) is told about
// the refresh and the load it started: the owner of the data reports here
// when they have ended, and how. Widget-free, so that a view-model can hold
// it; the list shows its state.

#include <QObject>

class RefreshController : public QObject
{
    Q_OBJECT
public:
    enum class RefreshState { Idle, Refreshing, Completed, Failed };
    enum class LoadState { Idle, Loading, Completed, Failed, NoMoreData };
    Q_ENUM(RefreshState)
    Q_ENUM(LoadState)

    explicit RefreshController(QObject *parent = nullptr);

    RefreshState refreshState() const { return m_refresh; }
    LoadState loadState() const { return m_load; }
    bool isRefreshing() const { return m_refresh == RefreshState::Refreshing; }
    bool isLoading() const { return m_load == LoadState::Loading; }
    // Neither loading nor told that nothing more exists.
    bool canLoad() const;

    // A refresh or a load starts (from the list or from code); asking again
    // while one runs changes nothing.
    void requestRefresh();
    void requestLoading();

    // Reports of the data's owner.
    void refreshCompleted();
    void refreshFailed();
    void loadComplete();
    void loadFailed();
    // The last load found nothing more: further loads wait for a refresh.
    void loadNoData();
    // Allows loading again after loadNoData().
    void resetNoData();

signals:
    void refreshStateChanged(RefreshController::RefreshState state);
    void loadStateChanged(RefreshController::LoadState state);
    // A refresh or a load has started (see requestRefresh()).
    void refreshRequested();
    void loadingRequested();

private:
    void setRefresh(RefreshState state);
    void setLoad(LoadState state);

    RefreshState m_refresh = RefreshState::Idle;
    LoadState m_load = LoadState::Idle;
};
