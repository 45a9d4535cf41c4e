/*
 * Connects the shared period statistics state to the SpO2 repository. Both statistics fetches map
 * an SpO2 response through spo2Answer into a StatisticsAnswer, the chart load passes the
 * repository's list call and the reading member to loadPeriodCharts, and the constructor starts
 * the three loads and then the refresh timer.
 */
#include "pages/readingdesktop/spo2/SPO2PageState.h"

#include "repository/SP02Repository.h"

namespace {

// Hands the response, its datewise record and the min, max and average member pointers to
// StatisticsAnswer::of, which reads them in that order.
PeriodStatisticsState::StatisticsAnswer spo2Answer(const spo2Statatics::ResponseSPO2Statics &response)
{
    using Statistics = spo2Statatics::Spo2StatisticsDatewise;
    return PeriodStatisticsState::StatisticsAnswer::of(response, response.spo2_StatisticsDatewise,
                                                       &Statistics::minspo2, &Statistics::maxspo2,
                                                       &Statistics::avgspo2);
}

} // namespace

SPO2PageState::SPO2PageState(QObject *parent)
    : PeriodStatisticsState(AdvisoryPage::Spo2, parent)
    , m_sp02repository(std::make_shared<SP02Repository>())
{
    // Statistics, advisory statistics and charts are started in this order, each running on its
    // own; the timer starts only after all three have been launched.
    getStaticData();
    getStaticDataAi();
    getChartData();
    startRefreshTimer();
}

SPO2PageState::~SPO2PageState() = default;

QCoro::Task<PeriodStatisticsState::StatisticsAnswer> SPO2PageState::fetchStatistic(QString reportType)
{
    // The coroutine keeps its own reference to the repository, and after the await it uses only
    // that copy and the free mapping function, not members of the state.
    const std::shared_ptr<SP02Repository> repository = m_sp02repository;
    co_return spo2Answer(co_await repository->getSPO2Statistic(reportType));
}

QCoro::Task<PeriodStatisticsState::StatisticsAnswer> SPO2PageState::fetchStatisticAi(QString reportType,
                                                                                     QString fromDate, QString toDate)
{
    const std::shared_ptr<SP02Repository> repository = m_sp02repository;
    co_return spo2Answer(co_await repository->getSPO2StatisticAi(reportType, fromDate, toDate));
}

void SPO2PageState::getChartData()
{
    loadChartData(); // runs on its own
}

QCoro::Task<> SPO2PageState::loadChartData()
{
    const std::shared_ptr<SP02Repository> repository = m_sp02repository;
    // The lambda captures the shared repository rather than `this`; the chart lists, list member,
    // reading member and reference lines go to loadPeriodCharts with it.
    return loadPeriodCharts(
        m_charts, [repository](QString reportType) { return repository->getSPO2(reportType); },
        &spo2list::ResponseSPO2List::spo2_ListDatewiseList, &spo2list::Spo2ListDatewise::spo2_reading,
        referenceLines, 2);
}
