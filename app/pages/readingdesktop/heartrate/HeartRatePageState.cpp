#include "pages/readingdesktop/heartrate/HeartRatePageState.h"

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "repository/HeartRateRepository.h"

#include <QDebug>

#include <exception>

namespace {

PeriodStatisticsState::StatisticsAnswer toAnswer(const heartratestatics::ResponseHeartRateStatistics &response)
{
    PeriodStatisticsState::StatisticsAnswer answer;
    answer.hasMeta = response.meta.has_value();
    if (response.meta)
        answer.code = response.meta->code;
    if (const auto &statistics = response.heatrate_StatisticsDatewise) {
        answer.hasStatistics = true;
        answer.lowest = statistics->minhartrate;
        answer.highest = statistics->maxhartrate;
        answer.average = statistics->avghartrate;
        answer.duration = statistics->duration;
        answer.remark = statistics->remark;
    }
    return answer;
}

} // namespace

HeartRatePageState::HeartRatePageState(QObject *parent)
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
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    co_return toAnswer(co_await repository->getHeartRateStatistic(reportType));
}

QCoro::Task<PeriodStatisticsState::StatisticsAnswer> HeartRatePageState::fetchStatisticAi(QString reportType,
                                                                                          QString fromDate,
                                                                                          QString toDate)
{
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    co_return toAnswer(co_await repository->getHeartRateStatisticAi(reportType, fromDate, toDate));
}

void HeartRatePageState::getChartData()
{
    loadChartData(); // runs on its own
}

QCoro::Task<> HeartRatePageState::loadChartData()
{
    AliveGuard alive(this);
    RunningLoad running(this);
    const ChartRun run(this);
    for (ChartLists &lists : m_charts)
        lists.clear();
    emit changed();

    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    try {
        for (int period = 1; period <= PeriodStatistics::periodCount; ++period) {
            const heartrate::ResponseHeartRate answer = co_await repository->getHeartRate(QString::number(period));
            if (!alive || !run.isCurrent())
                co_return; // the page is gone, or a newer load has emptied the lists
            if (!answer.meta)
                co_return;
            if (answer.meta->code != 1) {
                if (period == 1)
                    co_return;
                continue; // this period stays empty
            }
            if (!answer.heatrate_ListDatewiseList)
                co_return;
            const bool complete = PeriodChartSeries::build(
                m_charts[index(period)], *answer.heatrate_ListDatewiseList,
                [](const heartrate::HeatrateListDatewiseList &item) { return item.heat_rate_reading; }, referenceLines,
                period, Clock::now());
            emit changed();
            if (!complete)
                co_return;
        }
    } catch (const std::exception &error) {
        qDebug() << "Heart-rate chart load ended:" << error.what();
    }
}
