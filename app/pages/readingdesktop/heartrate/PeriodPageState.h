#pragma once

// What every period page's state has, without widgets (the heart-rate, SpO2
// and sedentary-time pages): the signal that redraws the page, the
// 55-second refresh timer whose tick runs the statistics loader and then
// the chart loader (whether or not earlier runs have finished), and the
// bookkeeping of running loads that tests and the view wait on.
//
// A page's state derives from it, names its two loaders and starts the
// timer last in its creation. After the state has gone (deleted, or its
// page removed from navigation) a tick does nothing.
//
// It also keeps how the latest load of each period ended: a period whose
// statistics or chart could not be loaded (no answer, an unreadable one, the
// server's refusal, or a pass that ended before it) has its failure's text
// for the user until a later load of it is answered.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QTimer;

class PeriodPageState : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultRefreshIntervalMs = 55'000;

    ~PeriodPageState() override;

    // One run of the statistics loader over the four periods; returns at once.
    virtual void getStaticData() = 0;
    // One run of the chart loader over the four periods; returns at once.
    virtual void getChartData() = 0;

    // The refresh timer (null until started).
    QTimer *timer() const { return m_timer; }
    // Changes the refresh interval (tests shorten it).
    void setRefreshInterval(int milliseconds);
    // What a tick does: getStaticData, then getChartData.
    void onRefreshTick();

    // Whether any loader of this state is still running.
    bool isLoading() const { return m_running > 0; }
    // Whether the latest chart load is still running (its lists may be
    // empty only because their answers have not come yet).
    bool isChartLoading() const { return m_chartLoading; }
    // Whether a period's chart waits for its first answer: a chart load runs
    // and no answer or failure has come for the period yet. Its empty lists
    // then say nothing about its readings.
    bool chartWaits(int period) const;

    // What the user reads when the latest statistics or chart load of a
    // period failed; empty while neither has.
    enum class Load { Statistics, Chart };
    QString loadFailure(int period) const;
    QString loadFailure(int period, Load load) const { return m_failures[int(load)].value(period); }
    // What a period not asked for reads: its pass stopped at `failedPeriod`.
    static QString notAskedText(int failedPeriod);
    // The error view's "Retry", and a period chosen whose load failed: the
    // failures are forgotten and both loaders run again.
    void reloadFailed();

signals:
    // A field changed: the page redraws.
    void changed();
    // The last running loader has finished.
    void loadsFinished();

protected:
    explicit PeriodPageState(QObject *parent);

    // Starts the periodic refresh (the page's creation does, last).
    void startRefreshTimer();

    // How a period's load ended: answered (an empty failure) or failed with
    // the text for the user.
    void setLoadOutcome(Load load, int period, const QString &failure);
    // A pass that ended with a failure at `period`: that period failed with
    // `failure`; the ones after it, up to `lastPeriod`, were not asked for
    // and say so (notAskedText), not that period's failure as their own.
    void setPassFailed(Load load, int period, int lastPeriod, const QString &failure);


    // Counting of running loaders: a loader holds a RunningLoad while it
    // runs; it is safe to let it outlive the state.
    class RunningLoad
    {
    public:
        explicit RunningLoad(PeriodPageState *state);
        ~RunningLoad();
        RunningLoad(const RunningLoad &) = delete;
        RunningLoad &operator=(const RunningLoad &) = delete;

    private:
        QPointer<PeriodPageState> m_state;
    };

    // A run of the chart loader, held while it runs: a new run replaces the
    // older ones; when the latest run ends the page redraws.
    class ChartRun
    {
    public:
        explicit ChartRun(PeriodPageState *state);
        ~ChartRun();
        ChartRun(const ChartRun &) = delete;
        ChartRun &operator=(const ChartRun &) = delete;
        // Whether no newer run has started since.
        bool isCurrent() const { return m_state && m_run == m_state->m_chartRun; }

    private:
        QPointer<PeriodPageState> m_state;
        int m_run;
    };

private:
    QTimer *m_timer = nullptr;
    int m_refreshIntervalMs = defaultRefreshIntervalMs;
    int m_chartRun = 0;
    bool m_chartLoading = false;
    int m_running = 0;
    QHash<int, QString> m_failures[2]; // by Load, then period
    QSet<int> m_answered[2];           // by Load: the periods answered once
};
