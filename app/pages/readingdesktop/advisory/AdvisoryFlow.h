#pragma once

// The advisory texts behind the buttons "What does my heart rate mean?" and
// "What does my spo2 mean?": the disclaimer (accepted once per page kind and
// stored), the feedback dialog with the assistant service's text for the
// period, and its "Tell me more" dialog that also compares the period with
// the one before it.
//
// The heart-rate and SpO2 page states each own one AdvisoryFlow and hand it
// every button press. The flow is the view-model of the three dialogs: it
// holds what they show (feedbackText, feedbackLoading, showTellMeMore,
// errorText ...), sends the requests, and opens the dialogs over the window
// (OverlayDialog panels AdvisoryDisclaimer and AdvisoryTextPanel, drawn from
// this object's state). Without a window to draw over (no context and no
// root navigator) it runs the same flow without widgets, which is how the
// tests drive it.
//
// How a page uses it:
//
//     // in the page state's constructor
//     m_advisory = new AdvisoryFlow(AdvisoryPage::HeartRate, this);      // or AdvisoryPage::Spo2
//     m_advisory->setStatisticsSource([this] { return advisoryStatistics(); });
//
//     // the page state's texts, as the statistics loaders store them
//     // (decimal text, "" before the first answer, "null" for an absent value)
//     AdvisoryStatistics HeartRatePageState::advisoryStatistics() const
//     {
//         return {{todayLowest, todayHighest, todayAverage},   {weekLowest, weekHighest, weekAverage},
//                 {monthLowest, monthHighest, monthAverage},   {yearLowest, yearHighest, yearAverage},
//                 {yesterdayLowest, yesterdayHighest, yesterdayAverage},
//                 {previousWeekLowest, previousWeekHighest, previousWeekAverage},
//                 {previousMonthLowest, previousMonthHighest, previousMonthAverage},
//                 {previousYearLowest, previousYearHighest, previousYearAverage}};
//     }
//
//     // the page widget, once, so the dialogs cover its window
//     state.advisory().setContext(this);
//
//     // each tab's button (tabIndex 0 Today, 1 Week, 2 Month, 3 Year); the
//     // task may be dropped un-awaited
//     state.advisory().onAdvisoryPressed(tabIndex);
//
// The source is read at the press and again at "Tell me more", so the texts
// are those of the moment. A page without a source may pass the texts with the
// press instead: onAdvisoryPressed(tabIndex, statistics).
//
// Which values go where:
//   tab      period values          comparison (average, highest)   previous period
//   Today    today                  week.average, month.highest     yesterday
//   Week     week                   month.average, year.highest     previousWeek
//   Month    month                  year.average, year.highest      previousMonth
//   Year     year                   year.average, year.highest      previousYear
//
// A statistic that is "" or "null" counts as no data: it is sent as an empty
// text, never as "nullbpm". The profile texts (symptoms, treatments, grade)
// come from LoginRepository::getuser at each accepted press; absent ones are
// empty texts.

#include "model/JsonModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class OverlayDialog;
class QWidget;

enum class AdvisoryPage { HeartRate, Spo2 };

// The lowest, highest and average text of one period.
struct AdvisoryPeriodTexts
{
    QString lowest;
    QString highest;
    QString average;
};

// Every statistics text of a page that the advisory requests read.
struct AdvisoryStatistics
{
    // The current periods (the page's getStaticData).
    AdvisoryPeriodTexts today;
    AdvisoryPeriodTexts week;
    AdvisoryPeriodTexts month;
    AdvisoryPeriodTexts year;
    // The periods before them (the page's getStaticDataAi).
    AdvisoryPeriodTexts yesterday;
    AdvisoryPeriodTexts previousWeek;
    AdvisoryPeriodTexts previousMonth;
    AdvisoryPeriodTexts previousYear;
};

class AdvisoryFlow : public QObject
{
    Q_OBJECT
public:
    // The dialog that is open.
    enum class Dialog { None, Disclaimer, Feedback, TellMeMore };
    Q_ENUM(Dialog)

    using StatisticsSource = std::function<AdvisoryStatistics()>;

    explicit AdvisoryFlow(AdvisoryPage page, QObject *parent = nullptr);
    ~AdvisoryFlow() override;

    AdvisoryPage page() const { return m_page; }

    void setStatisticsSource(StatisticsSource source);
    // The texts the flow works with now: the source's, else the last ones
    // passed with a press.
    AdvisoryStatistics statistics() const;

    // The widget whose window the dialogs cover (the page). Without one the
    // root navigator's window is used; with neither, no widgets are made.
    void setContext(QWidget *context);
    QWidget *context() const;

    // A press of the advisory button of tab `tabIndex` (0 Today .. 3 Year).
    // Not yet accepted: opens the disclaimer. Accepted: loads the profile and
    // opens the feedback dialog for that tab. Completes when the dialog is
    // open (the advice request then runs on its own).
    QCoro::Task<> onAdvisoryPressed(int tabIndex);
    QCoro::Task<> onAdvisoryPressed(int tabIndex, AdvisoryStatistics statistics);

    // The disclaimer's buttons. "Proceed" stores the acceptance and goes on
    // with the press that opened the disclaimer.
    QCoro::Task<> onProceed();
    void onReject();
    // The feedback dialog's "Tell me more".
    void onTellMeMore();
    // A tap that closes the feedback or "Tell me more" dialog.
    void closeFeedbackDialog();
    void closeTellMeMoreDialog();

    // What the dialogs show.
    Dialog openDialog() const { return m_dialog; }
    // The period of the open text dialog, or of the last one (1 Today .. 4
    // Year; 0 before the first).
    int period() const { return m_period; }
    // The tab whose press opened the disclaimer (-1 when none).
    int pendingTab() const { return m_pendingTab; }
    const QString &feedbackText() const { return m_feedbackText; }
    bool feedbackLoading() const { return m_feedbackLoading; }
    bool showTellMeMore() const { return m_showTellMeMore; }
    // A short message when the profile or the assistant could not be reached;
    // empty otherwise. A new press tries again.
    const QString &errorText() const { return m_errorText; }
    // Whether the feedback dialog offers "Tell me more" now.
    bool tellMeMoreVisible() const;
    const QString &symptoms() const { return m_symptoms; }
    const QString &treatments() const { return m_treatments; }
    const QString &stageName() const { return m_stageName; }
    bool feedbackRequested() const { return m_feedbackRequested; }
    bool moreFeedbackRequested() const { return m_moreFeedbackRequested; }
    // Whether an advice request is on its way.
    bool requestRunning() const { return m_running > 0; }
    // The widget of the open dialog (null when none is open or there is no
    // window to draw over).
    OverlayDialog *dialogWidget() const;

    // The steps of the flow, in the order they run; the dialogs call the
    // two build callbacks at every build, which start their request at most
    // once per opening. Values are passed without the unit.
    void showAgreeDialogFunc();
    void showDialogFunc(int period, QString average, QString highest, QString lowest, QString compareAverage,
                        QString compareHighest);
    void alertDialogCallback();
    void showDialogFuncAI(int period, QString average, QString highest, QString lowest, QString previousAverage,
                          QString previousHighest, QString previousLowest);
    void alertDialogCallbackAI();

    // The texts of the no-data answer and of the failures.
    static QString noDataText();
    static QString profileErrorText();
    static QString assistantErrorText();

signals:
    // Any field above changed: the open dialog redraws.
    void changed();

private:
    struct DialogValues
    {
        QString average;
        QString highest;
        QString lowest;
        QString second1; // comparison average, or previous average
        QString second2; // comparison highest, or previous highest
        QString second3; // previous lowest ("Tell me more" only)
    };

    QCoro::Task<> continuePress(int tabIndex);
    QCoro::Task<bool> loadProfile();
    void callApi(int opening, int period, DialogValues values);
    QCoro::Task<> getData(int opening, int period, DialogValues values);
    void callApiAI(int opening, int period, DialogValues values);
    QCoro::Task<> getDataAI(int opening, int period, DialogValues values);
    // One request to the assistant: its text, or nothing when it failed.
    QCoro::Task<std::optional<QString>> ask(QString path, Json body);
    void setDialog(Dialog dialog);
    void openDialogWidget(Dialog dialog);
    QWidget *dialogHost() const;
    QString queryType() const;
    QString unit() const;
    // The value with the unit, or "" when it is no reading ("" or "null").
    QString withUnit(const QString &value) const;
    QString withoutUnit(const QString &value) const;

    AdvisoryPage m_page;
    StatisticsSource m_source;
    AdvisoryStatistics m_snapshot;
    QPointer<QWidget> m_context;
    QPointer<OverlayDialog> m_dialogWidget;

    Dialog m_dialog = Dialog::None;
    int m_period = 0;
    int m_pendingTab = -1;
    int m_opening = 0; // counts dialog openings; an answer for an older one is dropped
    int m_running = 0;
    DialogValues m_values;
    QString m_feedbackText;
    bool m_feedbackLoading = false;
    bool m_showTellMeMore = false;
    QString m_errorText;
    QString m_symptoms;
    QString m_treatments;
    QString m_stageName;
    bool m_feedbackRequested = false;
    bool m_moreFeedbackRequested = false;
};
