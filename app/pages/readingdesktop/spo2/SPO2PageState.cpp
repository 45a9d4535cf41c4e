#include "pages/readingdesktop/spo2/SPO2PageState.h"

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "repository/SP02Repository.h"

#include <QDebug>

#include <exception>

namespace {

PeriodStatisticsState::StatisticsAnswer toAnswer(const spo2Statatics::ResponseSPO2Statics &response)
{
    PeriodStatisticsState::StatisticsAnswer answer;
    answer.hasMeta = response.meta.has_value();
    if (response.meta)
        answer.code = response.meta->code;
    if (const auto &statistics = response.spo2_StatisticsDatewise) {
        answer.hasStatistics = true;
        answer.lowest = statistics->minspo2;
        answer.highest = statistics->maxspo2;
        answer.average = statistics->avgspo2;
        answer.duration = statistics->duration;
        answer.remark = statistics->remark;
    }
    return answer;
}

} // namespace

SPO2PageState::SPO2PageState(QObject *parent)
    : PeriodStatisticsState(AdvisoryPage::Spo2, parent)
    , m_sp02repository(std::make_shared<SP02Repository>())
{
    getStaticData();
    getStaticDataAi();
    getChartData();
    startRefreshTimer();
}

SPO2PageState::~SPO2PageState() = default;

QCoro::Task<PeriodStatisticsState::StatisticsAnswer> SPO2PageState::fetchStatistic(QString reportType)
{
    const std::shared_ptr<SP02Repository> repository = m_sp02repository;
    co_return toAnswer(co_await repository->getSPO2Statistic(reportType));
}

QCoro::Task<PeriodStatisticsState::StatisticsAnswer> SPO2PageState::fetchStatisticAi(QString reportType,
                                                                                     QString fromDate, QString toDate)
{
    const std::shared_ptr<SP02Repository> repository = m_sp02repository;
    co_return toAnswer(co_await repository->getSPO2StatisticAi(reportType, fromDate, toDate));
}

void SPO2PageState::getChartData()
{
    loadChartData(); // runs on its own
}

QCoro::Task<> SPO2PageState::loadChartData()
{
    AliveGuard alive(this);
    RunningLoad running(this);
    const ChartRun run(this);
    for (ChartLists &lists : m_charts)
        lists.clear();
    emit changed();

    const std::shared_ptr<SP02Repository> repository = m_sp02repository;
    try {
        for (int period = 1; period <= PeriodStatistics::periodCount; ++period) {
            const spo2list::ResponseSPO2List answer = co_await repository->getSPO2(QString::number(period));
            if (!alive || !run.isCurrent())
                co_return; // the page is gone, or a newer load has emptied the lists
            if (!answer.meta)
                co_return;
            if (answer.meta->code != 1) {
                if (period <= 2)
                    co_return;
                continue; // the month stays empty
            }
            if (!answer.spo2_ListDatewiseList)
                co_return;
            const bool complete = PeriodChartSeries::build(
                m_charts[index(period)], *answer.spo2_ListDatewiseList,
                [](const spo2list::Spo2ListDatewise &item) { return item.spo2_reading; }, referenceLines, period,
                Clock::now());
            emit changed();
            if (!complete)
                co_return;
        }
    } catch (const std::exception &error) {
        qDebug() << "SpO2 chart load ended:" << error.what();
    }
}
