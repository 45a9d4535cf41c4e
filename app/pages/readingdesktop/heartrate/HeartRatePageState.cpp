/*
 * Connects the heart-rate state to its repository. The statistics and advisory fetches await the
 * repository's statistics answer and map it through heartRateAnswer. The chart loader passes the
 * repository's chart request, and the fields that hold each period's items and readings, to
 * loadPeriodCharts, which fills m_charts.
 */
#include "pages/readingdesktop/heartrate/HeartRatePageState.h"

#include "repository/HeartRateRepository.h"

namespace {

// Names the minimum, maximum and average fields of each datewise item; the plain and the advisory
// fetch share this mapping.
PeriodStatisticsState::StatisticsAnswer heartRateAnswer(const heartratestatics::ResponseHeartRateStatistics& response)
{
    using Statistics = heartratestatics::HeatrateStatisticsDatewise;
    return PeriodStatisticsState::StatisticsAnswer::of(response, response.heatrate_StatisticsDatewise,
                                                       &Statistics::minhartrate, &Statistics::maxhartrate,
                                                       &Statistics::avghartrate);
}

} // namespace

HeartRatePageState::HeartRatePageState(QObject* parent)
    : PeriodStatisticsState(AdvisoryPage::HeartRate, parent)
    , m_heartRateRepository(std::make_shared<HeartRateRepository>())
{
    getStaticData();
    getChartData();
    getStaticDataAi();
    startRefreshTimer();
}

HeartRatePageState::~HeartRatePageState() = default;

QCoro::Task<PeriodStatisticsState::StatisticsAnswer> HeartRatePageState::fetchStatistic(QString reportType)
{
    // Copying the shared pointer into the coroutine keeps the repository alive across the
    // co_await, even if the state is deleted meanwhile.
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    co_return heartRateAnswer(co_await repository->getHeartRateStatistic(reportType));
}

QCoro::Task<PeriodStatisticsState::StatisticsAnswer>
HeartRatePageState::fetchStatisticAi(QString reportType, QString fromDate, QString toDate)
{
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    co_return heartRateAnswer(co_await repository->getHeartRateStatisticAi(reportType, fromDate, toDate));
}

void HeartRatePageState::getChartData()
{
    loadChartData(); // runs on its own
}

QCoro::Task<> HeartRatePageState::loadChartData()
{
    // Copied into the lambda for the same reason.
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    return loadPeriodCharts(
        m_charts, [repository](QString reportType) { return repository->getHeartRate(reportType); },
        &heartrate::ResponseHeartRate::heatrate_ListDatewiseList,
        &heartrate::HeatrateListDatewiseList::heat_rate_reading, referenceLines, 1);
}
