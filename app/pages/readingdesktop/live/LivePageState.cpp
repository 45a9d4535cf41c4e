/*
 * Holds the live page's state and runs its loads: today's chart series, statistic texts, the
 * stored feeling and a feature block, all fetched through repositories as QCoro coroutines.
 * start() runs once, in the order it records in m_startOrder: window listener, lifecycle
 * connection, the heart-rate repository, the first chart and statistic loads, the refresh timer,
 * the stored feeling, then the device read. dispose() stops the timer and detaches the listeners.
 * Each coroutine holds an AliveGuard and checks it, together with m_disposed or isShown(), after
 * every co_await, so a load outliving its page stops before touching members. Views learn of new
 * data only through changed(); chart loads also raise m_chartRevision.
 */
#include "pages/readingdesktop/live/LivePageState.h"

#include "global/AliveGuard.h"
#include "global/AppModel.h"
#include "global/Clock.h"
#include "global/DebugConsole.h"
#include "global/FormatException.h"
#include "global/LocalStorageService.h"
#include "global/ProfileLog.h"
#include "global/RequestTime.h"
#include "networking/Attempt.h"
#include "networking/RefusedAnswer.h"
#include "pages/HomePage.h"
#include "pages/SetIndex.h"
#include "pages/UpdateList.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "platform/api/PluginRegistry.h"
#include "platform/api/WindowManagerPlugin.h"
#include "repository/HeartRateRepository.h"
#include "repository/LiveRedingRepository.h"
#include "repository/LoginRepository.h"
#include "repository/SP02Repository.h"

#include <QDebug>
#include <QGuiApplication>
#include <QTimer>

#include <stdexcept>

namespace {

// One Environment for the whole process, read by each constructor. setEnvironment therefore
// reaches only states built after it.
LivePageState::Environment &liveEnvironment()
{
    static LivePageState::Environment environment;
    return environment;
}

int &sharedRefreshInterval()
{
    // Shared by every state. It is read when a refresh timer is made, so a change reaches only
    // timers started afterwards.
    static int milliseconds = LivePageState::defaultRefreshIntervalMs;
    return milliseconds;
}

// The same report argument goes with every chart and statistic request.
const QString kReportToday = QStringLiteral("1");
const QString kDefaultFeeling = QStringLiteral("Alright");
// Position 3 maps to "Alright" in feelingTextOf, so the two defaults agree.
constexpr int kDefaultSliderPosition = 3;
constexpr int kDayHours = 24;

// The text form of a value as the answer carried it: "null" when absent.
QString textOf(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

QString textOf(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

// Null and absent both give "null". Strings come out without quotes, and other JSON (numbers, for
// instance) goes through JsonModel::toQString.
QString textOf(const std::optional<Json> &value)
{
    if (!value || value->is_null())
        return QStringLiteral("null");
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    return JsonModel::toQString(*value);
}

// A reading's text read as a real number; anything else ends the load.
double parseReading(const QString &text)
{
    bool ok = false;
    // " 72 " parses after trimming. The "null" that textOf gives for an absent reading does not
    // parse and throws, which ends the load in its catch.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw FormatException(QStringLiteral("Invalid double"), text);
    return value;
}

// A label that the chart cannot do without.
QString requiredLabel(const std::optional<QString> &label, const char *key)
{
    if (!label)
        throw std::runtime_error(std::string("The chart item has no ") + key);
    return *label;
}

template <typename Envelope>
bool metaSucceeded(const std::optional<Envelope> &meta)
{
    // A missing meta throws and ends the load. A meta with an unanswered code returns false, so
    // only that section is skipped and the load goes on.
    if (!meta)
        throw std::runtime_error("The answer has no meta");
    return isAnsweredCode(meta->code);
}

template <typename Item>
const std::vector<Item> &requiredList(const std::optional<std::vector<Item>> &list, const char *key)
{
    if (!list)
        throw std::runtime_error(std::string("The answer has no ") + key);
    return *list;
}

template <typename Record>
const Record &requiredRecord(const std::optional<Record> &record, const char *key)
{
    if (!record)
        throw std::runtime_error(std::string("The answer has no ") + key);
    return *record;
}

// A feeling's answer as it is taken: the server's yes, with the record it
// stored.
ResponseFeeling storedFeelingAnswer(ResponseFeeling answer)
{
    // Used as Attempt's check in onClickFeeling. An answer without the stored record throws here,
    // so every answer that gets through carries obj_add_how_I_feeling, which onClickFeeling
    // dereferences without testing.
    answer = requireAnswered(std::move(answer));
    requiredRecord(answer.obj_add_how_I_feeling, "obj_add_how_I_feeling");
    return answer;
}

// The reference lines of a day without readings: one point per hour.
void appendHourLine(QList<livepage::ChartDataWeek> &line, double value)
{
    // Gives 24 points labelled "0" to "23", with the same text for both labels, all at the given
    // level.
    for (int hour = 0; hour < kDayHours; ++hour) {
        const QString label = QString::number(hour);
        line.append({label, label, value});
    }
}

} // namespace

void LivePageState::setEnvironment(Environment environment)
{
    liveEnvironment() = std::move(environment);
}

const LivePageState::Environment &LivePageState::environment()
{
    return liveEnvironment();
}

void LivePageState::setRefreshIntervalMs(int milliseconds)
{
    // Zero or a negative value falls back to the default instead of giving a timer with no
    // interval.
    sharedRefreshInterval() = milliseconds > 0 ? milliseconds : defaultRefreshIntervalMs;
}

int LivePageState::refreshIntervalMs()
{
    return sharedRefreshInterval();
}

QString LivePageState::figureText(const QString &value, const QString &unit)
{
    // ("72", "bpm") gives "72 bpm", ("72", "") gives "72", and ("0", "bpm") gives "-".
    if (!isMeasured(value))
        return QStringLiteral("-");
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

bool LivePageState::isMeasured(const QString &value)
{
    const QString text = value.trimmed();
    // A reading of exactly "0" counts as not measured, as does "null", so a zero also shows "-".
    return !text.isEmpty() && text != QLatin1String("0") && text != QLatin1String("null");
}

QString LivePageState::feelingTextOf(int position)
{
    // Slider positions 1 to 5. Any other value gives an empty text.
    switch (position) {
    case 1:
        return QStringLiteral("Sick");
    case 2:
        return QStringLiteral("Not Well");
    case 3:
        return QStringLiteral("Alright");
    case 4:
        return QStringLiteral("Well");
    case 5:
        return QStringLiteral("Very Well");
    default:
        return {};
    }
}

LivePageState::LivePageState(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_environment(environment())
    , m_weather(new LiveWeather(this))
    , m_liveRedingRepository(std::make_shared<LiveRedingRepository>())
    , m_loginRepository(std::make_shared<LoginRepository>())
{
    // Other pages register on the live page's holder; make sure it exists.
    SetIndex::livePage();
    // Weather changes reach the views through the same changed() signal.
    connect(m_weather, &LiveWeather::changed, this, &LivePageState::changed);
}

LivePageState::~LivePageState()
{
    // dispose() returns at once if it already ran.
    dispose();
}

void LivePageState::start()
{
    // Runs once, and never after dispose().
    if (m_started || m_disposed)
        return;
    m_started = true;

    m_startOrder << QStringLiteral("windowEvents");
    // A factory in the environment takes precedence over the plugin registry. With neither present
    // there is no window listener, and _init skips setMaximizable.
    m_windowManager = m_environment.windowManager ? m_environment.windowManager()
                                                  : PluginRegistry::instance().get<WindowManagerPlugin>();
    if (m_windowManager)
        m_windowManager->addListener(this);

    m_startOrder << QStringLiteral("lifecycle");
    // The cast fails without a QGuiApplication, and then no lifecycle changes arrive.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_lifecycleConnection =
            connect(app, &QGuiApplication::applicationStateChanged, this, &LivePageState::onLifecycleChanged);

    m_startOrder << QStringLiteral("heartRateRepository");
    m_heartRateRepository = std::make_shared<HeartRateRepository>(std::make_unique<ApiBaseHelper>());

    m_startOrder << QStringLiteral("getChartData") << QStringLiteral("getStaticData");
    // Neither coroutine is awaited. Each runs to its first co_await and then continues alongside
    // the rest of start().
    getChartData();
    getStaticData();

    m_startOrder << QStringLiteral("refreshTimer");
    startRefreshTimer();

    m_startOrder << QStringLiteral("getBlocData") << QStringLiteral("_init");
    getBlocData();
    _init();

    m_startOrder << QStringLiteral("updateList");
    HomePage::updateList().initListenerUpdateChat(this);

    m_startOrder << QStringLiteral("getCurrentPosition");
    m_weather->getCurrentPosition();

    m_startOrder << QStringLiteral("showSuggestions");
    m_weather->setShowSuggestions(false);

    m_startOrder << QStringLiteral("tabController");
    m_tabControllerCreated = true;

    m_startOrder << QStringLiteral("deviceConnect");
    deviceConnect();
}

void LivePageState::dispose()
{
    // Safe to call twice, as the destructor does after an explicit dispose. "Closed" is logged
    // only for a page that started.
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_started)
        log(QStringLiteral("Closed"));
    if (m_refreshTimer)
        m_refreshTimer->stop();
    if (m_windowManager) {
        m_windowManager->removeListener(this);
        m_windowManager.reset();
    }
    disconnect(m_lifecycleConnection);
}

bool LivePageState::isRefreshTimerActive() const
{
    return m_refreshTimer && m_refreshTimer->isActive();
}

bool LivePageState::isShown() const
{
    // False once disposed or once AliveGuard reports the object removed. Loads and timer ticks
    // stop on either.
    return !m_disposed && !AliveGuard::isRemoved(this);
}

void LivePageState::redraw()
{
    emit changed();
}

// The revision changes on every chart change, which lets a view rebuild its charts only when the
// points moved and redraw texts otherwise.
void LivePageState::chartsChanged()
{
    ++m_chartRevision;
    emit changed();
}

void LivePageState::log(const QString &line)
{
    qCDebug(lcDebugConsole).noquote() << line;
}

void LivePageState::startRefreshTimer()
{
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(refreshIntervalMs());
    // Each tick starts fresh statistic and chart loads unless the page is no longer shown.
    connect(m_refreshTimer, &QTimer::timeout, this, [this] {
        if (!isShown())
            return;
        getStaticData();
        getChartData();
    });
    m_refreshTimer->start();
}

// All ten series go, so a failed load cannot leave one series from the previous round beside
// another from this one.
void LivePageState::clearChartLists()
{
    m_sedentaryPoints.clear();
    m_sedentaryLine.clear();
    m_heartRateLine60.clear();
    m_heartRateLine80.clear();
    m_heartRateLine100.clear();
    m_heartRatePoints.clear();
    m_spo2Points.clear();
    m_spo2Line100.clear();
    m_spo2Line90.clear();
    m_spo2Line80.clear();
}

std::shared_ptr<HeartRateRepository> LivePageState::heartRateRepository()
{
    // Made by start(); a load run on its own makes it here.
    if (!m_heartRateRepository)
        m_heartRateRepository = std::make_shared<HeartRateRepository>(std::make_unique<ApiBaseHelper>());
    return m_heartRateRepository;
}

QCoro::Task<> LivePageState::getChartData()
{
    AliveGuard alive(this);
    const auto shown = [&] { return alive && isShown(); };
    if (!shown())
        co_return;
    // Signalled before any request, so the views drop the old charts at once. Each section below
    // then appends and signals on its own.
    clearChartLists();
    chartsChanged();

    // True while points were added since the last chartsChanged(), so the catch redraws only when
    // a failure left unshown points.
    bool appended = false;
    try {
        const std::shared_ptr<HeartRateRepository> repository = heartRateRepository();

        const auto sedentary = co_await repository->getSedentary(kReportToday);
        if (!shown())
            co_return;
        if (metaSucceeded(sedentary.meta)) {
            const auto &items = requiredList(sedentary.reportData, "reportData");
            for (const auto &item : items) {
                const QString label = requiredLabel(item.lable, "lable");
                const QString label1 = requiredLabel(item.lable1, "lable1");
                if (!item.sedentary)
                    throw std::runtime_error("The sedentary item has no sedentary");
                m_sedentaryPoints.append({label, *item.sedentary, label1});
                appended = true;
            }
            // The plain dereferences hold because the loop above already threw on any item missing
            // either label. Each item adds one point at 240 to the reference line.
            for (const auto &item : items)
                m_sedentaryLine.append({*item.lable1, 240, *item.lable});
            chartsChanged();
            appended = false;
        }

        const auto heartRate = co_await repository->getHeartRate(kReportToday);
        if (!shown())
            co_return;
        if (metaSucceeded(heartRate.meta)) {
            const auto &items = requiredList(heartRate.heatrate_ListDatewiseList, "heatrate_ListDatewiseList");
            // An empty list still gets its three reference lines, drawn over a whole day of hours.
            if (!items.empty()) {
                for (const auto &item : items) {
                    const QString x = requiredLabel(item.lable1, "lable1");
                    const QString z = requiredLabel(item.lable2, "lable2");
                    m_heartRatePoints.append({x, z, parseReading(textOf(item.heat_rate_reading))});
                    appended = true;
                }
                // One pass per level picks that level's list. Three items, for example, give three
                // points on each of the 100, 80 and 60 lines, with the items' labels.
                for (const double value : {100.0, 80.0, 60.0}) {
                    QList<livepage::ChartDataWeek> &line =
                        value == 100 ? m_heartRateLine100 : value == 80 ? m_heartRateLine80 : m_heartRateLine60;
                    for (const auto &item : items)
                        line.append({*item.lable1, *item.lable2, value});
                }
            } else {
                appendHourLine(m_heartRateLine100, 100);
                appendHourLine(m_heartRateLine80, 80);
                appendHourLine(m_heartRateLine60, 60);
            }
            chartsChanged();
            appended = false;
        }

        // Each SpO2 load has a client of its own.
        const auto spo2Repository = std::make_shared<SP02Repository>(std::make_unique<ApiBaseHelper>());
        const auto spo2 = co_await spo2Repository->getSPO2(kReportToday);
        if (!shown())
            co_return;
        if (metaSucceeded(spo2.meta)) {
            const auto &items = requiredList(spo2.spo2_ListDatewiseList, "spo2_ListDatewiseList");
            qCDebug(lcDebugConsole) << items.size();
            if (!items.empty()) {
                for (const auto &item : items) {
                    // Unlike heart rate, a missing SpO2 label becomes the text "null" rather than
                    // ending the load.
                    m_spo2Points.append({textOf(item.lable1), textOf(item.lable2),
                                         parseReading(textOf(item.spo2_reading))});
                    appended = true;
                }
                for (const double value : {100.0, 90.0, 80.0}) {
                    QList<livepage::ChartDataWeek> &line =
                        value == 100 ? m_spo2Line100 : value == 90 ? m_spo2Line90 : m_spo2Line80;
                    for (const auto &item : items)
                        line.append({textOf(item.lable1), textOf(item.lable2), value});
                }
            } else {
                appendHourLine(m_spo2Line100, 100);
                appendHourLine(m_spo2Line90, 90);
                appendHourLine(m_spo2Line80, 80);
            }
            chartsChanged();
            appended = false;
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "Unhandled error in the chart refresh:" << error.what();
        // What was appended before the failure stays and is drawn.
        if (appended && alive && isShown())
            chartsChanged();
    }
}

// Three sections in turn: heart-rate min and max, SpO2 min and max, then the sedentary total. Each
// section writes its texts and redraws. A throw stops the sections after it and keeps the texts
// already written.
QCoro::Task<> LivePageState::getStaticData()
{
    AliveGuard alive(this);
    const auto shown = [&] { return alive && isShown(); };
    if (!shown())
        co_return;
    try {
        const std::shared_ptr<HeartRateRepository> repository = heartRateRepository();

        const auto heartRate = co_await repository->getHeartRateStatistic(kReportToday);
        if (!shown())
            co_return;
        if (metaSucceeded(heartRate.meta)) {
            const auto &record = requiredRecord(heartRate.heatrate_StatisticsDatewise, "heatrate_StatisticsDatewise");
            m_heartRateMinText = textOf(record.minhartrate);
            m_heartRateMaxText = textOf(record.maxhartrate);
            redraw();
        }

        const auto spo2Repository = std::make_shared<SP02Repository>(std::make_unique<ApiBaseHelper>());
        const auto spo2 = co_await spo2Repository->getSPO2Statistic(kReportToday);
        if (!shown())
            co_return;
        if (metaSucceeded(spo2.meta)) {
            const auto &record = requiredRecord(spo2.spo2_StatisticsDatewise, "spo2_StatisticsDatewise");
            m_spo2MinText = textOf(record.minspo2);
            m_spo2MaxText = textOf(record.maxspo2);
            redraw();
        }

        const auto sedentary = co_await repository->getSedentaryStatisticReport(kReportToday);
        if (!shown())
            co_return;
        if (metaSucceeded(sedentary.meta)) {
            const auto &record = requiredRecord(sedentary.sedentaryStatistic, "sedentaryStatistic");
            m_sedentaryTotalText = textOf(record.total);
            redraw();
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "Unhandled error in the statistics refresh:" << error.what();
    }
}

QCoro::Task<> LivePageState::getBlocData()
{
    AliveGuard alive(this);
    try {
        // Both stored values are read before the alive check, and both are kept even when absent.
        const std::optional<QString> feelingText = co_await LocalStorageService::getFeelingType();
        const std::optional<double> sliderValue = co_await LocalStorageService::getcurrentSliderType();
        if (!alive || m_disposed)
            co_return;
        m_feelingText = feelingText;
        m_feelingSliderValue = sliderValue;
        qCDebug(lcProfileData).noquote() << QStringLiteral("feelingType") + textOf(feelingText);
        redraw();

        // Defaults are written to storage for missing values, but the members stay empty.
        // sliderPosition() and shownFeelingText() fall back to the same defaults.
        if (!sliderValue)
            co_await LocalStorageService::setcurrentSliderType(kDefaultSliderPosition);
        if (!feelingText)
            co_await LocalStorageService::setFeelingType(kDefaultFeeling);
        if (!alive || m_disposed)
            co_return;
    } catch (const std::exception &error) {
        qWarning().noquote() << "The stored feeling could not be read:" << error.what();
        co_return;
    }
    // Reached only when the stored feeling was read without an error, and then with the storage
    // log switched on.
    co_await readFeatureBlock(true);
}

QCoro::Task<> LivePageState::deviceConnect()
{
    return readFeatureBlock(false);
}

// Reads the feature block. Called by getBlocData, by deviceConnect at the end of start(), and on
// every resume. An unanswered code returns quietly.
QCoro::Task<> LivePageState::readFeatureBlock(bool handToStorage)
{
    AliveGuard alive(this);
    if (!alive || m_disposed)
        co_return;
    try {
        const std::shared_ptr<LoginRepository> repository = m_loginRepository;
        const ResponseBloc bloc = co_await repository->getbloc();
        if (!alive || m_disposed)
            co_return;
        if (!metaSucceeded(bloc.meta))
            co_return;
        const auto &data = requiredRecord(bloc.data, "data");
        log(QStringLiteral("The PortString Value") + textOf(data.portString));
        if (handToStorage)
            m_storage.writeLog(QStringLiteral("Log 1 ") + textOf(data.portString));
        // Drawn with the page's next redraw.
        m_showBattery = data.battery;
    } catch (const std::exception &error) {
        qWarning().noquote() << "The feature block could not be read:" << error.what();
    }
}

QCoro::Task<> LivePageState::_init()
{
    // Without a window manager only the redraw happens.
    if (m_windowManager)
        m_windowManager->setMaximizable(true);
    redraw();
    co_return;
}

void LivePageState::onupdateDeviceData(const QString &heartRate)
{
    (void)heartRate;
    if (!isShown())
        return;
    redraw();
}

void LivePageState::onWindowBlur()
{
    log(QStringLiteral("Inside data12 clode"));
}

void LivePageState::onLifecycleChanged(Qt::ApplicationState state)
{
    if (m_disposed)
        return;
    log(QStringLiteral("OutSide if"));
    switch (state) {
    case Qt::ApplicationActive:
        log(QStringLiteral("app in resumed"));
        // Returning to the foreground reads the feature block again, without the storage log.
        deviceConnect();
        break;
    case Qt::ApplicationInactive:
        log(QStringLiteral("app in inactive"));
        break;
    case Qt::ApplicationHidden:
        log(QStringLiteral("app in paused"));
        break;
    case Qt::ApplicationSuspended:
        log(QStringLiteral("app in detached"));
        break;
    }
}

void LivePageState::setDetailedSelected(bool on)
{
    if (m_disposed)
        return;
    // All three flags are set together, so the two layouts are never both chosen.
    m_showDetailed = on;
    m_showSimplified = !on;
    m_detailedSelected = on;
    redraw();
}

void LivePageState::setEndDrawerOpen(bool open)
{
    if (m_disposed)
        return;
    qCDebug(lcProfileData).noquote() << QStringLiteral("Drawer changed; heart rate ") + m_model.liveHeartRate;
    // The flag is set before the weather reacts and before the redraw, so both see the new state.
    m_endDrawerOpen = open;
    // Clears the search text, sets overlayWithoutAnchor and, on closing,
    // takes the suggestions away.
    m_weather->onDrawerChanged(open);
    redraw();
}

void LivePageState::toggleEndDrawer()
{
    if (m_disposed)
        return;
    emit endDrawerToggleRequested();
}

void LivePageState::onWeatherButtonPressed()
{
    if (m_disposed)
        return;
    // The state is read before the toggle. toggleEndDrawer only emits a request, and
    // m_endDrawerOpen changes later through setEndDrawerOpen. The suggestions are removed only
    // when the drawer was open and is now closing.
    const bool wasOpen = m_endDrawerOpen;
    toggleEndDrawer();
    if (wasOpen)
        removeSuggestionOverlay();
}

void LivePageState::setDrawerTabIndex(int index)
{
    // An index out of range, or the one already shown, is ignored and causes no redraw.
    if (index < 0 || index >= drawerTabCount || index == m_drawerTabIndex)
        return;
    m_drawerTabIndex = index;
    redraw();
}

void LivePageState::removeSuggestionOverlay()
{
    m_weather->removeSuggestionOverlay();
}

int LivePageState::sliderPosition() const
{
    // The stored value is a real number and is rounded, so 2.6 gives position 3.
    return m_feelingSliderValue ? static_cast<int>(std::lround(*m_feelingSliderValue)) : kDefaultSliderPosition;
}

QString LivePageState::shownFeelingText() const
{
    return m_feelingText ? *m_feelingText : kDefaultFeeling;
}

// The change lives only in memory until onClickFeeling sends it and storage takes the stored
// answer.
void LivePageState::onFeelingSliderChanged(int position)
{
    if (m_disposed)
        return;
    removeSuggestionOverlay();
    m_feelingSliderValue = position;
    m_feelingText = feelingTextOf(position);
    redraw();
}

QCoro::Task<> LivePageState::onClickFeeling()
{
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive || m_disposed)
        co_return;
    if (!userId) {
        log(QStringLiteral("No user id is stored: the feeling is not sent"));
        co_return;
    }
    // One moment fills every date field of the request.
    const QString moment = RequestTime::utcText(Clock::now());
    RequestFeeling request;
    request.feeling_id = 0;
    request.user_id = *userId;
    request.type = sliderPosition();
    request.record_date = moment;
    request.created_date = moment;
    request.created_by = *userId;
    request.updated_date = moment;
    request.updated_by = *userId;
    request.deleted_date = moment;
    request.deleted_by = *userId;

    const std::shared_ptr<LiveRedingRepository> repository = m_liveRedingRepository;
    // A failed send, a refused answer or a missing stored record all become the failure branch
    // below, with the prefixed text.
    const auto answer = co_await Attempt<ResponseFeeling>::of(
        "The feeling could not be sent:", repository->insertFeelingType(request), &storedFeelingAnswer);
    if (!alive || m_disposed)
        co_return;
    // Not stored, or not known to be: the drawer stays open with the slider
    // where it is, and says so.
    if (!answer) {
        emit alertRequested(answer.failure.text);
        co_return;
    }
    // The feeling is stored as the back end kept it, not as the slider shows it.
    const auto &stored = *answer->obj_add_how_I_feeling;
    // Only a stored type from 1 to 5 is written to storage. Any other type leaves storage
    // untouched, and the drawer still closes below.
    if (stored.type && *stored.type >= 1 && *stored.type <= 5) {
        const int type = static_cast<int>(*stored.type);
        // A storage failure is logged, and the drawer still closes because the server has already
        // stored the feeling.
        try {
            co_await LocalStorageService::setFeelingType(feelingTextOf(type));
            co_await LocalStorageService::setcurrentSliderType(type);
        } catch (const std::exception &error) {
            qWarning().noquote() << "The feeling was not kept:" << error.what();
        }
    }
    if (!alive || m_disposed)
        co_return;
    // Reached only after a stored answer: the drawer closes and its suggestions go.
    toggleEndDrawer();
    removeSuggestionOverlay();
}
