#include "pages/readingdesktop/heartrate/PeriodStatisticsState.h"

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"

#include <exception>

PeriodStatisticsState::PeriodStatisticsState(AdvisoryPage page, QObject *parent)
    : PeriodPageState(parent)
    , m_advisory(new AdvisoryFlow(page, this))
{
    m_advisory->setStatisticsSource([this] { return advisoryStatistics(); });
}

PeriodStatisticsState::~PeriodStatisticsState() = default;

bool PeriodStatisticsState::keepsRemark(int period) const
{
    Q_UNUSED(period)
    return false;
}

void PeriodStatisticsState::getStaticData()
{
    loadStaticData(); // runs on its own
}

void PeriodStatisticsState::getStaticDataAi()
{
    loadStaticDataAi(); // runs on its own
}

QCoro::Task<> PeriodStatisticsState::loadStaticData()
{
    AliveGuard alive(this);
    RunningLoad running(this);
    constexpr int last = PeriodStatistics::periodCount;
    int period = 1;
    PeriodLoads::Ticket ticket;
    try {
        for (; period <= last; ++period) {
            ticket = m_staticLoads.ask(period);
            const StatisticsAnswer answer = co_await fetchStatistic(QString::number(period));
            if (!alive)
                co_return; // the page is gone
            // A newer request for this period has been asked for: its answer
            // fills the period. Another code (a refusal, which the page
            // tells), or no statistics: the period keeps its texts.
            if (!m_staticLoads.isLatest(ticket))
                continue;
            setLoadOutcome(Load::Statistics, period,
                           isAnsweredCode(answer.code) ? QString() : RefusedAnswer(answer.message).toString());
            if (!isAnsweredCode(answer.code) || !answer.hasStatistics)
                continue;
            PeriodTexts &texts = m_current[index(period)];
            texts.lowest = PeriodStatistics::valueText(answer.lowest);
            texts.highest = PeriodStatistics::valueText(answer.highest);
            texts.average = PeriodStatistics::valueText(answer.average);
            texts.duration = PeriodStatistics::valueText(answer.duration);
            if (keepsRemark(period))
                texts.remark = PeriodStatistics::valueText(answer.remark);
            emit changed();
        }
    } catch (const std::exception &) {
        // A failed request ends the cycle; the next tick starts a new one.
        if (alive && m_staticLoads.isLatest(ticket))
            setPassFailed(Load::Statistics, period, last, FailureMessage::forUser(std::current_exception()));
    }
}

QCoro::Task<> PeriodStatisticsState::loadStaticDataAi()
{
    AliveGuard alive(this);
    RunningLoad running(this);
    try {
        // The clock is read for each date of the previous day, and once more
        // after that answer for the three other periods.
        QDateTime now;
        for (int period = 1; period <= PeriodStatistics::periodCount; ++period) {
            PeriodStatistics::DateRange range;
            if (period == 1) {
                range.fromDate = PeriodStatistics::previousDayDate(Clock::now());
                range.toDate = PeriodStatistics::previousDayDate(Clock::now());
            } else {
                if (period == 2)
                    now = Clock::now();
                range = PeriodStatistics::previousPeriod(period, now);
            }
            const PeriodLoads::Ticket ticket = m_staticAiLoads.ask(period);
            const StatisticsAnswer answer =
                co_await fetchStatisticAi(QString::number(period), range.fromDate, range.toDate);
            if (!alive)
                co_return;
            if (!m_staticAiLoads.isLatest(ticket) || !isAnsweredCode(answer.code) || !answer.hasStatistics)
                continue;
            PeriodTexts &texts = m_previous[index(period)];
            texts.lowest = PeriodStatistics::valueText(answer.lowest);
            texts.highest = PeriodStatistics::valueText(answer.highest);
            texts.average = PeriodStatistics::valueText(answer.average);
            emit changed();
        }
    } catch (const std::exception &) {
        // Nothing is shown for a failure here.
    }
}

void PeriodStatisticsState::onAdvisoryPressed(int tabIndex)
{
    m_advisory->onAdvisoryPressed(tabIndex); // runs on its own
}

AdvisoryStatistics PeriodStatisticsState::advisoryStatistics() const
{
    const auto texts = [](const PeriodTexts &period) {
        return AdvisoryPeriodTexts{period.lowest, period.highest, period.average};
    };
    return {texts(m_current[0]),  texts(m_current[1]),  texts(m_current[2]),  texts(m_current[3]),
            texts(m_previous[0]), texts(m_previous[1]), texts(m_previous[2]), texts(m_previous[3])};
}
