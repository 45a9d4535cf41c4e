#pragma once

// The live page without widgets: today's chart points and statistics, the
// feeling values, the layout switch, the drawer flag, the battery flag and
// the page's weather (LiveWeather). The LivePage widget and the weather
// drawer draw from it; `changed` asks them to redraw.
//
// start() runs, in this order and without awaiting one another: the window
// listener, the lifecycle observer, the statistics repository, the chart and
// statistics loads, the 70-second refresh timer, the feeling and feature
// block load, the window set-up, the registration for device updates, the
// position and weather load, the drawer's tab controller and the feature
// block load of deviceConnect. dispose() (also run by the destructor) stops
// the timer and unregisters; a load still waiting for an answer drops it.
//
// The loads swallow their failures (they are written to the debug console):
// a failed request or a broken answer ends that load at that point.

#include "pages/CounterStorage.h"
#include "pages/UpdateData.h"
#include "pages/readingdesktop/live/ChartDataWeek.h"
#include "pages/readingdesktop/live/ChartDataWeek1.h"
#include "platform/api/WindowListener.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class HeartRateRepository;
class LiveRedingRepository;
class LiveWeather;
class LoginRepository;
class QTimer;
class WindowManagerPlugin;

class LivePageState : public QObject, public UpdateData, public WindowListener
{
    Q_OBJECT
public:
    // Where the page's platform pieces come from. Unset members take the
    // application's (the registry's window manager); tests put their own in.
    struct Environment
    {
        std::function<std::shared_ptr<WindowManagerPlugin>()> windowManager;
    };
    static void setEnvironment(Environment environment);
    static const Environment &environment();

    // How often the charts and statistics refresh; tests shorten it.
    static constexpr int defaultRefreshIntervalMs = 70'000;
    static void setRefreshIntervalMs(int milliseconds);
    static int refreshIntervalMs();

    // The five feelings, position 1 to 5; empty outside that range.
    static QString feelingTextOf(int position);

    // A health figure as the page shows it. Nothing measured yet (an empty
    // text, or the 0 or "null" of an answer about no readings) shows "-"
    // alone; a value shows as it is, followed by " " and the unit when one
    // is given.
    static QString figureText(const QString &value, const QString &unit = {});
    static bool isMeasured(const QString &value);

    explicit LivePageState(AppModel &model, QObject *parent = nullptr);
    ~LivePageState() override;

    AppModel &model() const { return m_model; }

    // The start order; runs once.
    void start();
    // Stops the refresh timer and the registrations; final. Safe to call twice.
    void dispose();
    bool isStarted() const { return m_started; }
    bool isDisposed() const { return m_disposed; }
    // The steps of start(), in the order they ran.
    const QStringList &startOrder() const { return m_startOrder; }
    bool isRefreshTimerActive() const;

    // Loads.
    QCoro::Task<> getChartData();
    QCoro::Task<> getStaticData();
    QCoro::Task<> getBlocData();
    QCoro::Task<> deviceConnect();
    QCoro::Task<> _init();

    // Device link: a reading arrived; redraws.
    void onupdateDeviceData(const QString &heartRate) override;
    // Window events (only blur is answered).
    void onWindowBlur() override;
    // The application's lifecycle.
    void onLifecycleChanged(Qt::ApplicationState state);

    // Chart points and statistics.
    const QList<livepage::ChartDataWeek1> &sedentaryPoints() const { return m_sedentaryPoints; }
    const QList<livepage::ChartDataWeek1> &sedentaryLine() const { return m_sedentaryLine; }
    const QList<livepage::ChartDataWeek> &heartRatePoints() const { return m_heartRatePoints; }
    const QList<livepage::ChartDataWeek> &heartRateLine100() const { return m_heartRateLine100; }
    const QList<livepage::ChartDataWeek> &heartRateLine80() const { return m_heartRateLine80; }
    const QList<livepage::ChartDataWeek> &heartRateLine60() const { return m_heartRateLine60; }
    const QList<livepage::ChartDataWeek> &spo2Points() const { return m_spo2Points; }
    const QList<livepage::ChartDataWeek> &spo2Line100() const { return m_spo2Line100; }
    const QList<livepage::ChartDataWeek> &spo2Line90() const { return m_spo2Line90; }
    const QList<livepage::ChartDataWeek> &spo2Line80() const { return m_spo2Line80; }
    const QString &heartRateMinText() const { return m_heartRateMinText; }
    const QString &heartRateMaxText() const { return m_heartRateMaxText; }
    const QString &spo2MinText() const { return m_spo2MinText; }
    const QString &spo2MaxText() const { return m_spo2MaxText; }
    const std::optional<QString> &sedentaryTotalText() const { return m_sedentaryTotalText; }
    // Bumped whenever a chart list changes (the page rebuilds its charts only then).
    quint64 chartRevision() const { return m_chartRevision; }

    // Layout switch: on shows Detailed, off Simplified.
    bool detailedSelected() const { return m_detailedSelected; }
    bool showDetailed() const { return m_showDetailed; }
    bool showSimplified() const { return m_showSimplified; }
    void setDetailedSelected(bool on);

    // Weather drawer.
    bool endDrawerOpen() const { return m_endDrawerOpen; }
    // The drawer-change handler: the frame calls it each time the drawer
    // opens or closes.
    void setEndDrawerOpen(bool open);
    // Asks the page frame to close the drawer when open, else to open it
    // (through endDrawerToggleRequested).
    void toggleEndDrawer();
    // The weather button: closes the drawer (and the suggestions) when open,
    // else opens it.
    void onWeatherButtonPressed();
    // The drawer's tabs (the chosen one lasts as long as the state).
    bool hasTabController() const { return m_tabControllerCreated; }
    int drawerTabIndex() const { return m_drawerTabIndex; }
    void setDrawerTabIndex(int index);
    static constexpr int drawerTabCount = 3;

    // Weather and place search.
    LiveWeather &weather() const { return *m_weather; }
    // Removes the place suggestions when shown.
    void removeSuggestionOverlay();

    // Feature block and connection line.
    std::optional<bool> showBattery() const { return m_showBattery; }
    int batteryLevel() const { return m_batteryLevel; }

    // Feeling card.
    std::optional<double> feelingSliderValue() const { return m_feelingSliderValue; }
    const std::optional<QString> &feelingText() const { return m_feelingText; }
    // The slider's position as the card shows it (3 when absent).
    int sliderPosition() const;
    // The feeling text as the card shows it ("Alright" when absent).
    QString shownFeelingText() const;
    void onFeelingSliderChanged(int position);
    // "Done": sends the feeling, stores the answer's feeling, toggles the drawer.
    QCoro::Task<> onClickFeeling();

    LiveRedingRepository &liveRedingRepository() const { return *m_liveRedingRepository; }
    CounterStorage &storage() { return m_storage; }

signals:
    void changed();
    // The page frame opens the drawer when closed and closes it when open.
    void endDrawerToggleRequested();
    // An alert for the user (the page shows it over the window).
    void alertRequested(const QString &message);

private:
    // Whether the page is still shown: neither disposed nor removed.
    bool isShown() const;
    void redraw();
    void chartsChanged();
    void log(const QString &line);
    void startRefreshTimer();
    void clearChartLists();
    std::shared_ptr<HeartRateRepository> heartRateRepository();
    QCoro::Task<> readFeatureBlock(bool handToStorage);

    AppModel &m_model;
    Environment m_environment;

    bool m_endDrawerOpen = false;
    bool m_tabControllerCreated = false;
    int m_drawerTabIndex = 0;
    QString m_heartRateMinText;
    QString m_heartRateMaxText;
    QString m_spo2MinText;
    QString m_spo2MaxText;
    QList<livepage::ChartDataWeek1> m_sedentaryPoints;
    QList<livepage::ChartDataWeek1> m_sedentaryLine;
    QList<livepage::ChartDataWeek> m_heartRateLine60;
    QList<livepage::ChartDataWeek> m_heartRateLine80;
    QList<livepage::ChartDataWeek> m_heartRateLine100;
    QList<livepage::ChartDataWeek> m_heartRatePoints;
    QList<livepage::ChartDataWeek> m_spo2Points;
    QList<livepage::ChartDataWeek> m_spo2Line100;
    QList<livepage::ChartDataWeek> m_spo2Line90;
    QList<livepage::ChartDataWeek> m_spo2Line80;
    std::optional<QString> m_sedentaryTotalText;
    quint64 m_chartRevision = 0;
    CounterStorage m_storage;
    bool m_detailedSelected = false;
    bool m_showDetailed = false;
    bool m_showSimplified = true;
    LiveWeather *m_weather = nullptr;
    // Shared with the requests in flight, which may outlive the state.
    std::shared_ptr<LiveRedingRepository> m_liveRedingRepository;
    std::shared_ptr<HeartRateRepository> m_heartRateRepository;
    std::shared_ptr<LoginRepository> m_loginRepository;
    std::optional<double> m_feelingSliderValue = 1.0;
    std::optional<QString> m_feelingText = QStringLiteral("Alright");
    int m_batteryLevel = 0;
    std::optional<bool> m_showBattery;
    QTimer *m_refreshTimer = nullptr;

    std::shared_ptr<WindowManagerPlugin> m_windowManager;
    QMetaObject::Connection m_lifecycleConnection;
    QStringList m_startOrder;
    bool m_started = false;
    bool m_disposed = false;
};
