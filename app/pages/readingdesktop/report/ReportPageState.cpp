#include "pages/readingdesktop/report/ReportPageState.h"

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "networking/ServerProfilePictures.h"
#include "pages/readingdesktop/heartrate/PeriodChartSeries.h"
#include "pages/readingdesktop/heartrate/PeriodStatistics.h"
#include "pages/readingdesktop/report/ReportCharts.h"
#include "pages/readingdesktop/report/ReportTexts.h"
#include "platform/FileDialogs.h"
#include "platform/api/PathProviderPlugin.h"
#include "repository/HeartRateRepository.h"
#include "repository/LoginRepository.h"
#include "repository/ReportRepository.h"
#include "repository/SP02Repository.h"
#include "widgets/ChartWidget.h"

#include <QCoroFuture>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>
#include <QPromise>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// The picture of a profile without one (and of one that cannot be fetched):
// a white head and shoulders on grey.
QImage defaultAvatar()
{
    QImage image(280, 280, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xC9, 0xCD, 0xDC));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(140, 112), 50, 50);
    painter.drawEllipse(QPointF(140, 300), 105, 105);
    return image;
}

QString reportDocumentsDirectory()
{
    if (const auto paths = PluginRegistry::instance().get<PathProviderPlugin>())
        return paths->documentsDirectory();
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return path.isEmpty() ? QDir::homePath() : path;
}

// An export step that failed, with the text for the user.
class ExportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The export was cancelled from the loader.
class ExportCancelled : public std::exception
{
};

const char *const kSaveFailed = "The report could not be saved. Please choose another place and try again.";

} // namespace

// Counts the loads and requests under way while a coroutine holds it; safe
// to outlive the state.
class ReportPageState::Running
{
public:
    explicit Running(ReportPageState *state)
        : m_state(state)
    {
        ++state->m_running;
    }
    ~Running()
    {
        // The last one to end redraws: what did not come now shows as missing.
        if (m_state && --m_state->m_running == 0)
            emit m_state->changed();
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    QPointer<ReportPageState> m_state;
};

// Numbers a History load and, when it ends, records how it ended, unless a
// newer load of the same list has started since (that one will tell) or the
// state has gone. A load ends answered only once answeredBy() was given an
// answer with code 1: a refusal, a failed request or an unreadable answer
// leaves it failed.
class ReportPageState::Outcome
{
public:
    Outcome(ReportPageState *state, HistoryLoad load, PeriodLoads &loads)
        : m_state(state)
        , m_load(load)
        , m_loads(loads)
        , m_ticket(loads.ask(state->m_selectedItem))
    {
        state->setHistoryLoadState(load, LoadState::OnItsWay);
    }
    ~Outcome()
    {
        if (m_state && !AliveGuard::isRemoved(m_state) && m_state->isCurrent(m_loads, m_ticket)) {
            m_state->m_historyFailures[std::size_t(m_load)] =
                m_answered ? QString() : m_failure.isEmpty() ? FailureMessage::somethingWentWrong : m_failure;
            m_state->setHistoryLoadState(m_load, m_answered ? LoadState::Answered : LoadState::Failed);
        }
    }
    Outcome(const Outcome &) = delete;
    Outcome &operator=(const Outcome &) = delete;

    const PeriodLoads::Ticket &ticket() const { return m_ticket; }
    // Records the answer: answered when it carries code 1 (isAnswered);
    // gives whether it does.
    template <typename Answer>
    bool answeredBy(const Answer &answer)
    {
        m_answered = isAnswered(answer);
        if (!m_answered)
            m_failure = refusalText(answer);
        return m_answered;
    }
    // Records a failed request (from its catch block).
    void failed()
    {
        m_failure = FailureMessage::forUser(std::current_exception());
    }

private:
    QPointer<ReportPageState> m_state;
    HistoryLoad m_load;
    PeriodLoads &m_loads;
    PeriodLoads::Ticket m_ticket;
    bool m_answered = false;
    QString m_failure;
};

ReportPageState::ReportPageState(QObject *parent, Start start)
    : QObject(parent)
    , m_reportRepository(std::make_shared<ReportRepository>())
    , m_profilePictures(std::make_shared<ServerProfilePictures>())
{
    const QDateTime now = Clock::now();
    m_openDate = now;
    m_selectedDate = now;
    m_currentMonth = now;
    m_monthTitle = ReportTexts::monthTitle(now.date());

    m_heartRateRepository = std::make_shared<HeartRateRepository>();
    m_sp02repository = std::make_shared<SP02Repository>();
    if (start == Start::Now)
        this->start();
}

void ReportPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    getuserData();
    startLoaders();
    onClickDateHighLight(m_currentMonth.date().month(), m_currentMonth.date().year());
}

ReportPageState::~ReportPageState()
{
    // An export waiting for the loads ends (it finds the state gone).
    wakeExportWait();
}

void ReportPageState::startLoaders()
{
    for (int load = 0; load < historyLoadCount; ++load)
        startLoader(HistoryLoad(load));
}

void ReportPageState::startLoader(HistoryLoad load)
{
    switch (load) {
    case HistoryLoad::HeartRateStatistics:
        getStaticHeartRateData();
        break;
    case HistoryLoad::Spo2Statistics:
        getStaticSPO2Data();
        break;
    case HistoryLoad::HeartRateChart:
        getChartData();
        break;
    case HistoryLoad::Spo2Chart:
        getChartSpo2Data();
        break;
    case HistoryLoad::HeartRateLow:
        getDataHrLow();
        break;
    case HistoryLoad::Spo2Low:
        getDataSPo2Low();
        break;
    }
}

void ReportPageState::setHistoryLoadState(HistoryLoad load, LoadState state)
{
    LoadState &current = m_historyLoads[std::size_t(load)];
    if (current == state)
        return;
    current = state;
    if (state != LoadState::OnItsWay)
        wakeExportWait();
}

bool ReportPageState::historyLoadOnItsWay() const
{
    return std::find(m_historyLoads.begin(), m_historyLoads.end(), LoadState::OnItsWay) != m_historyLoads.end();
}

void ReportPageState::wakeExportWait()
{
    if (const std::shared_ptr<QPromise<void>> wait = std::exchange(m_exportWait, nullptr))
        wait->finish();
}

QCoro::Task<> ReportPageState::loadEnded()
{
    if (!m_exportWait) {
        m_exportWait = std::make_shared<QPromise<void>>();
        m_exportWait->start();
    }
    // The future is kept by the awaiter; the promise may go with the state.
    const QFuture<void> ended = m_exportWait->future();
    co_await ended;
}

bool ReportPageState::isCurrent(const PeriodLoads &loads, const PeriodLoads::Ticket &ticket) const
{
    return loads.isLatest(ticket) && ticket.period == m_selectedItem;
}

// ---- History tab ----

ReportPageState::Figures ReportPageState::shownHeartRate() const
{
    return m_heartRate.period == m_selectedItem ? m_heartRate : Figures{};
}

ReportPageState::Figures ReportPageState::shownSpo2() const
{
    return m_spo2.period == m_selectedItem ? m_spo2 : Figures{};
}

std::vector<ReportPageState::HrLow> ReportPageState::shownHrLowList() const
{
    return m_hrLowPeriod == m_selectedItem ? m_hrLowList : std::vector<HrLow>{};
}

std::vector<ReportPageState::Spo2Low> ReportPageState::shownSpo2LowList() const
{
    return m_spo2LowPeriod == m_selectedItem ? m_spo2LowList : std::vector<Spo2Low>{};
}

QList<ReportRow> ReportPageState::shownHrLowRows() const
{
    return m_hrLowPeriod == m_selectedItem ? m_hrLowRows : QList<ReportRow>{};
}

QList<ReportRow> ReportPageState::shownSpo2LowRows() const
{
    return m_spo2LowPeriod == m_selectedItem ? m_spo2LowRows : QList<ReportRow>{};
}

void ReportPageState::onPeriodPicked(int period)
{
    if (period < 1 || period > PeriodStatistics::periodCount)
        return;
    m_selectedItem = period;
    m_hrChartData.clear();
    m_hrLine100.clear();
    m_hrLine60.clear();
    m_spo2ChartData.clear();
    m_spo2Line100.clear();
    m_spo2Line90.clear();
    m_chartInterval = period == 1 ? 60 : period == 4 ? 31 : 24;
    emit changed();
    startLoaders();
}

namespace {

// A low-reading list's rows as the table and the PDF print them.
template <typename Item>
QList<ReportRow> printedRows(const std::vector<Item> &items, const std::optional<QString> Item::*time,
                             const std::optional<qint64> Item::*value)
{
    QList<ReportRow> rows;
    rows.reserve(qsizetype(items.size()));
    for (const Item &item : items)
        rows.append({ReportTexts::lowReadingTime(item.*time),
                     item.*value ? QString::number(*(item.*value)) : QStringLiteral("-"),
                     item.lable1.value_or(QStringLiteral("-"))});
    return rows;
}

template <typename Statistics>
ReportPageState::Figures figuresOf(const Statistics &record, std::optional<qint64> Statistics::*min,
                                   std::optional<qint64> Statistics::*max, std::optional<qint64> Statistics::*avg,
                                   int period)
{
    return {PeriodStatistics::valueText(record.*min), PeriodStatistics::valueText(record.*max),
            PeriodStatistics::valueText(record.*avg), PeriodStatistics::valueText(record.duration),
            PeriodStatistics::valueText(record.remark), period};
}

} // namespace

QCoro::Task<> ReportPageState::getStaticHeartRateData()
{
    AliveGuard alive(this);
    Running running(this);
    Outcome outcome(this, HistoryLoad::HeartRateStatistics, m_hrStatisticsLoads);
    const PeriodLoads::Ticket ticket = outcome.ticket();
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    try {
        const auto answer = co_await repository->getHeartRateStatisticReport(QString::number(ticket.period));
        if (!alive || !isCurrent(m_hrStatisticsLoads, ticket) || !outcome.answeredBy(answer)
            || !answer.heatrate_StatisticsDatewise)
            co_return;
        using Record = heartratestatics::HeatrateStatisticsDatewise;
        m_heartRate = figuresOf(*answer.heatrate_StatisticsDatewise, &Record::minhartrate, &Record::maxhartrate,
                                &Record::avghartrate, ticket.period);
        emit changed();
    } catch (const std::exception &) {
        outcome.failed();
    }
}

QCoro::Task<> ReportPageState::getStaticSPO2Data()
{
    AliveGuard alive(this);
    Running running(this);
    Outcome outcome(this, HistoryLoad::Spo2Statistics, m_spo2StatisticsLoads);
    const PeriodLoads::Ticket ticket = outcome.ticket();
    const std::shared_ptr<SP02Repository> repository = m_sp02repository;
    try {
        const auto answer = co_await repository->getSPO2StatisticReport(QString::number(ticket.period));
        if (!alive || !isCurrent(m_spo2StatisticsLoads, ticket) || !outcome.answeredBy(answer)
            || !answer.spo2_StatisticsDatewise)
            co_return;
        using Record = spo2Statatics::Spo2StatisticsDatewise;
        m_spo2 = figuresOf(*answer.spo2_StatisticsDatewise, &Record::minspo2, &Record::maxspo2, &Record::avgspo2,
                           ticket.period);
        emit changed();
    } catch (const std::exception &) {
        outcome.failed();
    }
}

namespace {

// Fills a chart's three lists from an answer's items: the readings, then
// the two reference lines at the same categories; without items, the two
// reference lines over the 24 categories "0" to "23". A reading that is not
// a number ends the filling there: the readings before it stay, no
// reference point is made.
template <typename Item, typename ReadingOf>
void fillChart(const std::vector<Item> &items, ReadingOf readingOf, double lowerValue,
               QList<ReportPageState::Point> &readings, QList<ReportPageState::Point> &upper,
               QList<ReportPageState::Point> &lower)
{
    using Point = ReportPageState::Point;
    if (items.empty()) {
        for (int hour = 0; hour < 24; ++hour)
            upper.append(Point{QString::number(hour), QString::number(hour), 100});
        for (int hour = 0; hour < 24; ++hour)
            lower.append(Point{QString::number(hour), QString::number(hour), lowerValue});
        return;
    }
    for (const Item &item : items) {
        const double y = PeriodChartSeries::readingValue(readingOf(item)); // throws for a non-number
        readings.append(Point{PeriodChartSeries::label(item.lable1), PeriodChartSeries::label(item.lable2), y});
    }
    for (const Item &item : items)
        upper.append(Point{PeriodChartSeries::label(item.lable1), PeriodChartSeries::label(item.lable2), 100});
    for (const Item &item : items)
        lower.append(Point{PeriodChartSeries::label(item.lable1), PeriodChartSeries::label(item.lable2), lowerValue});
}

} // namespace

QCoro::Task<> ReportPageState::getChartData()
{
    AliveGuard alive(this);
    Running running(this);
    Outcome outcome(this, HistoryLoad::HeartRateChart, m_hrChartLoads);
    const PeriodLoads::Ticket ticket = outcome.ticket();
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    try {
        const auto answer = co_await repository->getHeartRate(QString::number(ticket.period));
        if (!alive || !isCurrent(m_hrChartLoads, ticket) || !outcome.answeredBy(answer)
            || !answer.heatrate_ListDatewiseList)
            co_return;
        // The lists hold only this answer's points (another answer of the
        // same period may have filled them already).
        m_hrChartData.clear();
        m_hrLine100.clear();
        m_hrLine60.clear();
        try {
            fillChart(*answer.heatrate_ListDatewiseList,
                      [](const heartrate::HeatrateListDatewiseList &item) { return item.heat_rate_reading; }, 60,
                      m_hrChartData, m_hrLine100, m_hrLine60);
        } catch (const std::invalid_argument &) {
            // A reading that is no number ends the chart there.
        }
        emit changed();
    } catch (const std::exception &) {
        outcome.failed();
    }
}

QCoro::Task<> ReportPageState::getChartSpo2Data()
{
    AliveGuard alive(this);
    Running running(this);
    Outcome outcome(this, HistoryLoad::Spo2Chart, m_spo2ChartLoads);
    const PeriodLoads::Ticket ticket = outcome.ticket();
    const std::shared_ptr<SP02Repository> repository = m_sp02repository;
    try {
        const auto answer = co_await repository->getSPO2(QString::number(ticket.period));
        if (!alive || !isCurrent(m_spo2ChartLoads, ticket) || !outcome.answeredBy(answer)
            || !answer.spo2_ListDatewiseList)
            co_return;
        m_spo2ChartData.clear();
        m_spo2Line100.clear();
        m_spo2Line90.clear();
        try {
            fillChart(*answer.spo2_ListDatewiseList,
                      [](const spo2list::Spo2ListDatewise &item) { return item.spo2_reading; }, 90, m_spo2ChartData,
                      m_spo2Line100, m_spo2Line90);
        } catch (const std::invalid_argument &) {
            // A reading that is no number ends the chart there.
        }
        emit changed();
    } catch (const std::exception &) {
        outcome.failed();
    }
}

QCoro::Task<> ReportPageState::getDataHrLow()
{
    AliveGuard alive(this);
    Running running(this);
    Outcome outcome(this, HistoryLoad::HeartRateLow, m_hrLowLoads);
    const PeriodLoads::Ticket ticket = outcome.ticket();
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    try {
        auto answer = co_await repository->getHrLawReport(QString::number(ticket.period));
        if (!alive || !isCurrent(m_hrLowLoads, ticket) || !outcome.answeredBy(answer))
            co_return;
        m_hrLowList = answer.heatrate_ListDatewiseList ? std::move(*answer.heatrate_ListDatewiseList)
                                                       : std::vector<HrLow>{};
        m_hrLowRows = printedRows(m_hrLowList, &HrLow::lable, &HrLow::heat_rate_reading);
        m_hrLowPeriod = ticket.period;
        emit changed();
    } catch (const std::exception &) {
        outcome.failed();
    }
}

QCoro::Task<> ReportPageState::getDataSPo2Low()
{
    AliveGuard alive(this);
    Running running(this);
    Outcome outcome(this, HistoryLoad::Spo2Low, m_spo2LowLoads);
    const PeriodLoads::Ticket ticket = outcome.ticket();
    const std::shared_ptr<SP02Repository> repository = m_sp02repository;
    try {
        auto answer = co_await repository->getSPO2LawDateReport(QString::number(ticket.period));
        if (!alive || !isCurrent(m_spo2LowLoads, ticket) || !outcome.answeredBy(answer))
            co_return;
        m_spo2LowList = answer.spo2_ListDatewise ? std::move(*answer.spo2_ListDatewise) : std::vector<Spo2Low>{};
        m_spo2LowRows = printedRows(m_spo2LowList, &Spo2Low::created_date, &Spo2Low::spo2_reading);
        m_spo2LowPeriod = ticket.period;
        emit changed();
    } catch (const std::exception &) {
        outcome.failed();
    }
}

// ---- Profile ----

QCoro::Task<bool> ReportPageState::getuserData()
{
    AliveGuard alive(this);
    Running running(this);
    // An export waits for the profile on its way rather than asking twice.
    ++m_profileLoadsOnTheirWay;
    const auto ended = qScopeGuard([state = QPointer<ReportPageState>(this)] {
        if (!state)
            return;
        --state->m_profileLoadsOnTheirWay;
        state->wakeExportWait();
    });
    try {
        const std::optional<QString> userId = co_await LocalStorageService::getUserId();
        auto repository = std::make_shared<LoginRepository>();
        const ResponseGetUser answer = co_await repository->getuser(userId);
        if (!alive || !isAnswered(answer))
            co_return false;
        const std::optional<responsegetuser::Userprofile> &profile = answer.userprofile;
        m_profilePhotoUrl = profile && profile->photo_url ? *profile->photo_url : QString();
        m_profileName = profile ? profile->name : std::nullopt;
        m_profileUserName = profile ? profile->username : std::nullopt;
        m_profileStageName = profile ? profile->stage_name : std::nullopt;
        emit changed();
        co_return true;
    } catch (const std::exception &) {
        // Nothing is shown for a failure here.
    }
    co_return false;
}

// ---- Journal tab ----

QDate ReportPageState::firstSelectableDay() const
{
    // The day of the earliest moment, unless its midnight comes before it.
    const QDate day = m_openDate.addSecs(-selectableSeconds).date();
    return isSelectable(day) ? day : day.addDays(1);
}

QDate ReportPageState::lastSelectableDay() const
{
    return m_openDate.addSecs(selectableSeconds).date();
}

bool ReportPageState::isSelectable(QDate day) const
{
    // A day counts by its midnight: the range is measured from the moment
    // the page opened, not from its date.
    if (!day.isValid())
        return false;
    const QDateTime midnight(day, QTime(0, 0));
    return midnight >= m_openDate.addSecs(-selectableSeconds) && midnight <= m_openDate.addSecs(selectableSeconds);
}

void ReportPageState::setMonth(QDate firstDay)
{
    m_currentMonth = QDateTime(QDate(firstDay.year(), firstDay.month(), 1), QTime(0, 0));
    m_monthTitle = ReportTexts::monthTitle(m_currentMonth.date());
    emit changed();
}

void ReportPageState::onPreviousMonth()
{
    const QDate asked = QDate(m_currentMonth.date().year(), m_currentMonth.date().month(), 1).addMonths(-1);
    onClickDateHighLight(asked.month(), asked.year());
    // The calendar keeps to its range: before its first month it stays there.
    const QDate first(firstSelectableDay().year(), firstSelectableDay().month(), 1);
    setMonth(std::max(asked, first));
}

void ReportPageState::onNextMonth()
{
    const QDate asked = QDate(m_currentMonth.date().year(), m_currentMonth.date().month(), 1).addMonths(1);
    onClickDateHighLight(asked.month(), asked.year());
    const QDate last(lastSelectableDay().year(), lastSelectableDay().month(), 1);
    setMonth(std::min(asked, last));
}

void ReportPageState::onCalendarMonthChanged(int year, int month)
{
    const QDate shown(year, month, 1);
    if (!shown.isValid() || (m_currentMonth.date().year() == year && m_currentMonth.date().month() == month))
        return;
    setMonth(shown);
    // Whatever turned the page (a press on a day of the month before or
    // after, the wheel), the month shows its own markers.
    onClickDateHighLight(month, year);
}

QCoro::Task<> ReportPageState::onClickDateHighLight(int month, int year)
{
    AliveGuard alive(this);
    Running running(this);
    // The latest request decides the markers: an older month's answer that
    // comes late is dropped.
    const PeriodLoads::Ticket ticket = m_highlightLoads.ask(0);
    const std::shared_ptr<ReportRepository> repository = m_reportRepository;
    // The month asked for last is the one a retry asks for again; while it
    // is on its way no failure is shown.
    m_highlightMonth = QDate(year, month, 1);
    if (!m_highlightFailure.isEmpty()) {
        m_highlightFailure.clear();
        emit changed();
    }
    try {
        const ResponseHighLightDate answer =
            co_await repository->getHighlightDate(QString::number(month), QString::number(year));
        if (!alive || !m_highlightLoads.isLatest(ticket))
            co_return;
        // A refusal is no month without entries: the calendar must not pass
        // it off as one.
        if (!isAnswered(answer)) {
            m_highlightFailure = refusalText(answer);
            emit changed();
            co_return;
        }
        if (!answer.dateHighlight || answer.dateHighlight->empty())
            co_return;
        m_highlightEvents.clear();
        for (const responseevent::DateHighlight &item : *answer.dateHighlight) {
            const std::optional<QDateTime> created =
                item.created_date ? ReportTexts::readDateTime(*item.created_date) : std::nullopt;
            if (!created || !item.lable1 || !item.lable2)
                break;
            m_highlightEvents[created->date()].append(Marker{*item.lable1, *item.lable2});
        }
        emit changed();
    } catch (const std::exception &) {
        if (alive && m_highlightLoads.isLatest(ticket)) {
            m_highlightFailure = FailureMessage::forUser(std::current_exception());
            emit changed();
        }
    }
}

void ReportPageState::retryHighlights()
{
    if (m_highlightMonth.isValid())
        onClickDateHighLight(m_highlightMonth.month(), m_highlightMonth.year());
}

QCoro::Task<> ReportPageState::onDayPressed(QDate day)
{
    if (!isSelectable(day))
        co_return;
    AliveGuard alive(this);
    Running running(this);
    m_selectedDate = QDateTime(day, QTime(0, 0));
    emit changed();
    // Only the latest press opens its popup, and always with its own day.
    const PeriodLoads::Ticket ticket = m_dayLoads.ask(0);
    const std::shared_ptr<ReportRepository> repository = m_reportRepository;
    try {
        const ResponseJournal answer = co_await repository->getPoupData(ReportTexts::dayRequestText(day));
        if (!alive || !m_dayLoads.isLatest(ticket))
            co_return;
        if (!isAnswered(answer)) {
            emit dayJournalFailed(refusalText(answer));
            co_return;
        }
        emit dayJournalArrived(answer, day);
    } catch (const std::exception &) {
        if (alive && m_dayLoads.isLatest(ticket))
            emit dayJournalFailed(FailureMessage::forUser(std::current_exception()));
    }
}

// ---- Export ----

void ReportPageState::setDialogParent(QWidget *parent)
{
    m_dialogParent = parent;
}

void ReportPageState::setShowLoader(bool on)
{
    if (m_showLoader == on)
        return;
    m_showLoader = on;
    emit changed();
}

void ReportPageState::setExporting(bool on)
{
    if (m_isExporting == on)
        return;
    m_isExporting = on;
    emit changed();
}

void ReportPageState::onExportPressed()
{
    exportPdf(); // runs on its own
}

void ReportPageState::cancelExport()
{
    // Only while the loader is shown: the save dialog has its own Cancel.
    if (!m_isExporting || !m_showLoader)
        return;
    // The running export finds itself outrun when it wakes and ends
    // without a word; the page is usable at once.
    ++m_exportRun;
    wakeExportWait();
    setShowLoader(false);
    setExporting(false);
    emit exportFinished();
}

QString ReportPageState::readingsMissingMessage()
{
    return QStringLiteral(
        "The report could not be made: some of its readings could not be loaded. Please try again.");
}

ReportContent ReportPageState::reportContent() const
{
    ReportContent content;
    content.name = m_profileName.value_or(QString());
    content.userName = m_profileUserName.value_or(QString());
    content.roleLine = ReportTexts::roleLine(m_profileUserName, m_profileStageName);

    const auto section = [](const Figures &figures, const QString &title, const QString &caption,
                            const QString &unit, int valueSize) {
        ReportSection out;
        out.title = title;
        out.unitCaption = caption;
        out.valueUnit = unit;
        out.valueSize = valueSize;
        out.duration = ReportTexts::figure(figures.duration);
        out.remark = figures.remark == QLatin1String("null") ? QString() : figures.remark;
        out.lowest = ReportTexts::figure(figures.min);
        out.highest = ReportTexts::figure(figures.max);
        out.average = ReportTexts::figure(figures.avg);
        for (QString *text : {&out.lowest, &out.highest, &out.average})
            if (text->isEmpty())
                *text = QStringLiteral("-");
        return out;
    };
    content.heartRate = section(shownHeartRate(), QStringLiteral("Heart Rate"), QStringLiteral("BPM"),
                                QStringLiteral("bpm"), 12);
    content.spo2 = section(shownSpo2(), QStringLiteral("SPO2"), QStringLiteral("%"), QStringLiteral("%"), 14);
    content.heartRate.rows = shownHrLowRows();
    content.spo2.rows = shownSpo2LowRows();
    // A list that the server cut short says so under its rows.
    content.heartRate.listedNote = ReportTexts::listedOfCounted(
        content.heartRate.remark, QStringLiteral("below 60 bpm"), int(content.heartRate.rows.size()));
    content.spo2.listedNote = ReportTexts::listedOfCounted(content.spo2.remark, QStringLiteral("below 90 %"),
                                                           int(content.spo2.rows.size()));
    return content;
}

QString ReportPageState::suggestedFileName(const QDateTime &now) const
{
    // The dialog adds ".pdf": the whole name stays within what a file
    // system takes, or the dialog refuses it without a word.
    return ReportTexts::fileNameWithin(
        ReportTexts::fileNamePart(m_profileName.value_or(QString())),
        QStringLiteral("-report_") + QLocale(QLocale::English).toString(now, QStringLiteral("ddMMyy")),
        ReportTexts::maxFileNameBytes - int(QByteArrayLiteral(".pdf").size()));
}

QCoro::Task<QImage> ReportPageState::avatar(QString photoUrl)
{
    if (photoUrl.isEmpty())
        co_return defaultAvatar();
    // The source is kept alive by the fetch, whatever happens to the page.
    const std::shared_ptr<ProfilePictures> pictures = m_profilePictures;
    const QImage image = co_await pictures->fetch(photoUrl);
    if (!image.isNull())
        co_return image;
    co_return defaultAvatar();
}

QCoro::Task<> ReportPageState::exportPdf()
{
    if (m_isExporting)
        co_return;
    start(); // the loads it waits for have left
    // The on-screen heart-rate chart: without it there is no export.
    if (!m_chartShown || !m_chartShown())
        co_return;
    AliveGuard alive(this);
    Running running(this);
    const quint64 run = ++m_exportRun;
    setExporting(true);
    setShowLoader(true);
    // After each wait: false when the state has gone; cancelled, it ends.
    const auto goOn = [&alive, run, this] {
        if (alive && run != m_exportRun)
            throw ExportCancelled();
        return bool(alive);
    };

    QString failure;
    try {
        // The lists that failed to load are asked for again, and the report
        // waits for every list on its way: one that has not come is not empty.
        for (int load = 0; load < historyLoadCount; ++load)
            if (m_historyLoads[std::size_t(load)] == LoadState::Failed)
                startLoader(HistoryLoad(load));
        // So is the profile, when it did not load when the page opened.
        if (!profileLoaded() && m_profileLoadsOnTheirWay == 0)
            getuserData();
        while (historyLoadOnItsWay() || m_profileLoadsOnTheirWay > 0) {
            co_await loadEnded();
            if (!goOn())
                co_return;
        }
        if (!profileLoaded())
            throw ExportError("Your profile could not be loaded, so the report was not made. Please try again.");
        if (std::find(m_historyLoads.begin(), m_historyLoads.end(), LoadState::Failed) != m_historyLoads.end())
            throw ExportError(readingsMissingMessage().toStdString());
        ReportPdf::ensureFonts();
        // Everything the report shows is taken now, so it holds one period.
        const QDateTime made = Clock::now();
        ReportContent content = reportContent();
        content.periodLine = ReportTexts::periodLine(m_selectedItem, made);
        // The profile picture is asked for first: it comes while the charts
        // are drawn.
        QCoro::Task<QImage> avatarFetch = avatar(m_profilePhotoUrl.value_or(QString()));
        const QSize windowSize = m_windowGeometry ? m_windowGeometry().first : QSize(1550, 800);
        const Figures heartRate = shownHeartRate();
        const Figures spo2 = shownSpo2();
        // Pictures of the window's shape, drawn with the pixels of the box
        // they are printed in (400 pt wide), not the window's: fewer pixels
        // to compress, the same chart.
        const int pictureWidth = int(std::lround(ReportPdf::pictureWidth * ReportPdf::picturePixelsPerPoint));
        const QSize pictureSize(pictureWidth,
                                int(std::lround(double(pictureWidth) * windowSize.height() / qMax(1, windowSize.width()))));
        const auto picture = [&](ReportCharts::Kind kind, const ReportCharts::Lists &lists, const Figures &figures) {
            const ChartSpec spec = ReportCharts::chartSpec(kind, ReportCharts::Use::Picture, lists, m_chartInterval,
                                                           figures.min, figures.max);
            return ChartWidget::renderSpec(ReportCharts::forPrint(spec, pictureSize.width(), ReportPdf::pictureWidth),
                                           pictureSize, 1.0);
        };
        content.heartRate.picture =
            picture(ReportCharts::Kind::HeartRate, {m_hrChartData, m_hrLine100, m_hrLine60}, heartRate);
        content.spo2.picture = picture(ReportCharts::Kind::Spo2, {m_spo2ChartData, m_spo2Line100, m_spo2Line90}, spo2);
        const QString suggested = suggestedFileName(made);

        content.avatar = co_await std::move(avatarFetch);
        if (!goOn())
            co_return;
        // Layout and painting on a worker: the window stays responsive.
        const auto promise = std::make_shared<QPromise<QByteArray>>();
        const QFuture<QByteArray> rendered = promise->future();
        promise->start();
        QThread *worker = QThread::create([content, promise] {
            promise->addResult(ReportPdf::render(content));
            promise->finish();
        });
        connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        worker->start();
        const QByteArray document = co_await rendered;
        if (!goOn())
            co_return;
        if (document.isEmpty())
            throw ExportError("The report could not be made. Please try again.");

        const QString folder = reportDocumentsDirectory();
        m_savePath = QString();
        setShowLoader(false);
        const std::optional<QString> chosen = co_await FileDialogs::instance().saveFile(
            m_dialogParent, QStringLiteral("Save File"), QDir(folder).filePath(suggested),
            QStringLiteral("PDF (*.pdf)"));
        if (!alive)
            co_return;
        if (chosen && !chosen->isEmpty()) {
            m_savePath = ReportTexts::withPdfExtension(*chosen);
            // Written whole or not at all: a report already there is
            // replaced only once the new one is complete.
            QSaveFile file(*m_savePath);
            if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit()) {
                throw ExportError(kSaveFailed);
            }
        }
    } catch (const ExportError &error) {
        failure = QString::fromUtf8(error.what());
    } catch (const ExportCancelled &) {
        co_return; // cancelExport has put the page back
    } catch (const std::exception &) {
        failure = QStringLiteral("The report could not be made. Please try again.");
    }
    if (!alive)
        co_return;
    setShowLoader(false);
    setExporting(false);
    if (!failure.isEmpty())
        emit exportFailed(failure);
    emit exportFinished();
}
