#pragma once

// The report page without widgets: the History tab's period, figures, chart
// lists and low-reading lists with their six loaders; the user's profile for
// the PDF header; the Journal tab's calendar state (month, selected day,
// markers) with its highlight and day requests; and the export of the PDF
// report (see exportPdf).
//
// Creation starts the profile load, the six History loaders (statistics,
// charts and low readings of heart rate and SpO2, for the selected period)
// and the highlights of the current month; none is awaited. (The page has
// them start once its first frame is drawn: see Start.) The page has no
// timer: it reloads when the user picks a period.
//
// Every answer is tied to the request that asked for it: an answer is used
// only when it answers the latest request of its loader and that request's
// period is still the selected one. So after a period change nothing of an
// older period lands beside the new period's data, and two quick picks never
// interleave points. Each group of figures and each low-reading list also
// remembers the period it came from: the shown* accessors give only what
// belongs to the selected period (what the screen and the PDF show), so a
// failed answer never leaves an older period's figures beside the new
// period's charts.
//
// Everything runs on the UI thread; after the state has gone (deleted, or
// its page removed from navigation) answers are dropped.

#include "global/PeriodLoads.h"
#include "model/law_datewiseDataHr/HeatrateListDatewiseHrList.h"
#include "model/law_datewiseDateSpo2/Spo2ListLawDatewise.h"
#include "model/responseJournal/ResponseJournal.h"
#include "pages/readingdesktop/report/ChartDataWeek.h"
#include "pages/readingdesktop/report/ReportPdf.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HeartRateRepository;
class ProfilePictures;
class ReportRepository;
class SP02Repository;
class QWidget;

class ReportPageState : public QObject
{
    Q_OBJECT
public:
    using Point = reportpage::ChartDataWeek;
    using HrLow = law_datewiseDataHr::HeatrateListDatewiseHrList;
    using Spo2Low = law_datewiseDateSpo2::Spo2ListLawDatewise;

    // Seconds before and after openDate that the calendar can select.
    static constexpr qint64 selectableSeconds = 31'104'000;

    // The statistics of one measure and the period they came from (0: none
    // yet). Texts as the back end sent them: decimal digits, a text, or
    // "null" for an absent value.
    struct Figures
    {
        QString min;
        QString max;
        QString avg;
        QString duration;
        QString remark;
        int period = 0;
        bool operator==(const Figures &) const = default;
    };

    // One marker of a calendar day.
    struct Marker
    {
        QString lable1;
        QString lable2;
        bool operator==(const Marker &) const = default;
    };

    // When the first loads start: at once, or when start() is called.
    enum class Start { Now, Later };
    explicit ReportPageState(QObject *parent = nullptr, Start start = Start::Now);
    ~ReportPageState() override;

    // Starts the first loads, once (later calls do nothing).
    void start();

    // ---- History tab ----

    int selectedItem() const { return m_selectedItem; }
    double chartInterval() const { return m_chartInterval; }

    // The fields as the loaders left them (whatever period they came from).
    const Figures &heartRate() const { return m_heartRate; }
    const Figures &spo2() const { return m_spo2; }
    const QString &hrMin() const { return m_heartRate.min; }
    const QString &hrMax() const { return m_heartRate.max; }
    const QString &hrAvg() const { return m_heartRate.avg; }
    const QString &spo2Min() const { return m_spo2.min; }
    const QString &spo2Max() const { return m_spo2.max; }
    const QString &spo2Avg() const { return m_spo2.avg; }
    const QString &hrDurationText() const { return m_heartRate.duration; }
    const QString &spo2DurationText() const { return m_spo2.duration; }
    const QString &hrRemarkText() const { return m_heartRate.remark; }
    const QString &spo2RemarkText() const { return m_spo2.remark; }
    const QList<Point> &hrChartData() const { return m_hrChartData; }
    const QList<Point> &hrLine100() const { return m_hrLine100; }
    const QList<Point> &hrLine60() const { return m_hrLine60; }
    const QList<Point> &spo2ChartData() const { return m_spo2ChartData; }
    const QList<Point> &spo2Line100() const { return m_spo2Line100; }
    const QList<Point> &spo2Line90() const { return m_spo2Line90; }
    const std::vector<HrLow> &hrLowList() const { return m_hrLowList; }
    const std::vector<Spo2Low> &spo2LowList() const { return m_spo2LowList; }
    int hrLowPeriod() const { return m_hrLowPeriod; }
    int spo2LowPeriod() const { return m_spo2LowPeriod; }

    // What the page shows for the selected period: the figures and lists
    // that came for it, empty ones while its answers have not come.
    Figures shownHeartRate() const;
    Figures shownSpo2() const;
    std::vector<HrLow> shownHrLowList() const;
    std::vector<Spo2Low> shownSpo2LowList() const;
    // The same lists' rows as the table and the PDF print them, formatted
    // once, when the list comes.
    QList<ReportRow> shownHrLowRows() const;
    QList<ReportRow> shownSpo2LowRows() const;

    // A pick in the period selector (also of the period already selected):
    // the period, the six chart lists emptied, the category interval, and
    // the six loaders started again.
    void onPeriodPicked(int period);

    // The six loaders, each started without waiting; the tasks complete
    // when their answer has been handled.
    QCoro::Task<> getStaticHeartRateData();
    QCoro::Task<> getStaticSPO2Data();
    QCoro::Task<> getChartData();
    QCoro::Task<> getChartSpo2Data();
    QCoro::Task<> getDataHrLow();
    QCoro::Task<> getDataSPo2Low();

    // Whether any load or request of this state is under way, or the first
    // loads are yet to start.
    bool isLoading() const { return !m_started || m_running > 0; }

    // The six History loads, and how the latest load of each for the
    // selected period stands: on its way, answered (code 1), or failed (a
    // refusal, no connection, an unexpected status, an answer that could not
    // be read). The report is made only from answered loads.
    enum class HistoryLoad { HeartRateStatistics, Spo2Statistics, HeartRateChart, Spo2Chart, HeartRateLow, Spo2Low };
    static constexpr int historyLoadCount = 6;
    enum class LoadState { OnItsWay, Answered, Failed };
    LoadState historyLoadState(HistoryLoad load) const { return m_historyLoads[std::size_t(load)]; }
    // Asks for one History list of the selected period again (the error
    // view's "Retry").
    void reload(HistoryLoad load) { startLoader(load); }
    // What the user reads of the latest load of a History list for the
    // selected period that failed; empty while it has not failed.
    QString historyLoadFailure(HistoryLoad load) const
    {
        return historyLoadState(load) == LoadState::Failed ? m_historyFailures[std::size_t(load)] : QString();
    }

    // ---- Profile (the PDF header) ----

    const std::optional<QString> &profileUserName() const { return m_profileUserName; }
    const std::optional<QString> &profilePhotoUrl() const { return m_profilePhotoUrl; }
    const std::optional<QString> &profileName() const { return m_profileName; }
    const std::optional<QString> &profileStageName() const { return m_profileStageName; }
    bool profileLoaded() const { return m_profilePhotoUrl.has_value(); }
    // Loads the profile; gives whether it was loaded (code 1).
    QCoro::Task<bool> getuserData();

    // ---- Journal tab ----

    const QMap<QDate, QList<Marker>> &highlightEvents() const { return m_highlightEvents; }
    const QDateTime &openDate() const { return m_openDate; }
    const QDateTime &selectedDate() const { return m_selectedDate; }
    const QDateTime &currentMonth() const { return m_currentMonth; }
    const QString &monthTitle() const { return m_monthTitle; }
    QDate firstSelectableDay() const;
    QDate lastSelectableDay() const;
    bool isSelectable(QDate day) const;

    // The month navigator's arrows: the month before or after the one shown
    // (the calendar then keeps to its range) and that month's highlights.
    void onPreviousMonth();
    void onNextMonth();
    // The calendar shows another month (a press on a day of the month
    // before or after, or the wheel over it): the month and its title
    // follow, and that month's highlights are requested.
    void onCalendarMonthChanged(int year, int month);
    // Loads the highlights of a month and rebuilds the markers.
    QCoro::Task<> onClickDateHighLight(int month, int year);
    // What the user reads when the latest highlight load failed (refused,
    // no answer, an unreadable one): the calendar then cannot say which days
    // carry entries. Empty while it has not failed, and while a load is on
    // its way.
    const QString &highlightFailure() const { return m_highlightFailure; }
    // The error view's "Retry": the highlights of the month asked for last.
    void retryHighlights();
    // A press on a day: the day is selected and its journal requested; a
    // successful answer to the latest press is told by dayJournalArrived,
    // a failed or refused one by dayJournalFailed.
    QCoro::Task<> onDayPressed(QDate day);

    // ---- Export ----

    bool showLoader() const { return m_showLoader; }
    bool isExporting() const { return m_isExporting; }
    const std::optional<QString> &savePath() const { return m_savePath; }

    // What the widgets supply: whether the heart-rate chart is on screen,
    // the size and pixel density of the window (the chart pictures' shape),
    // and the widget that the dialogs belong to.
    void setChartShown(std::function<bool()> shown) { m_chartShown = std::move(shown); }
    void setWindowGeometry(std::function<std::pair<QSize, qreal>()> geometry) { m_windowGeometry = std::move(geometry); }
    void setDialogParent(QWidget *parent);
    // Where the profile picture comes from (the server's picture folder
    // unless another source is set).
    void setProfilePictures(std::shared_ptr<ProfilePictures> pictures) { m_profilePictures = std::move(pictures); }

    // A tap on "Export as PDF"; does nothing while an export runs.
    void onExportPressed();
    // The export: takes the on-screen chart (no chart: nothing happens),
    // asks again for the History loads that failed (and the profile, when it
    // did not load), waits with the loader shown until none is on its way,
    // builds the PDF of the selected period, asks where to save it and
    // writes it there whole. When a load failed again nothing is written
    // and exportFailed says so: a report never passes off a list that did
    // not come as an empty one. A failure shows a short message; the loader
    // and the inert button never stay.
    QCoro::Task<> exportPdf();
    // Ends an export that is still waiting or building (the loader's
    // "Cancel"): nothing is written and nothing is said. No effect once the
    // save dialog is open.
    void cancelExport();
    // The text of an export that found a History load failed.
    static QString readingsMissingMessage();

    // The report's content as the page holds it now (the chart pictures
    // and the avatar are left null).
    ReportContent reportContent() const;
    // The suggested file name: the profile name cleaned for a file name,
    // "-report_" and the date as ddMMyy, the name shortened so that with
    // ".pdf" it takes at most 255 bytes.
    QString suggestedFileName(const QDateTime &now) const;

signals:
    // A field changed: the page redraws.
    void changed();
    // The journal of a pressed day arrived (code 1): the popup opens.
    void dayJournalArrived(const ResponseJournal &journal, const QDate &day);
    // The journal of the latest pressed day could not be loaded; the text
    // is for the user.
    void dayJournalFailed(const QString &message);
    // An export failed; the text is for the user.
    void exportFailed(const QString &message);
    // An export ended (written, cancelled or failed).
    void exportFinished();

private:
    class Running;
    class Outcome;
    bool isCurrent(const PeriodLoads &loads, const PeriodLoads::Ticket &ticket) const;
    void startLoaders();
    void startLoader(HistoryLoad load);
    void setHistoryLoadState(HistoryLoad load, LoadState state);
    bool historyLoadOnItsWay() const;
    // Completes when a History or profile load ends, the export is
    // cancelled or the state goes away, whichever comes first.
    QCoro::Task<> loadEnded();
    void wakeExportWait();
    void setMonth(QDate firstDay);
    void setShowLoader(bool on);
    void setExporting(bool on);
    QCoro::Task<QImage> avatar(QString photoUrl);

    std::shared_ptr<HeartRateRepository> m_heartRateRepository;
    std::shared_ptr<SP02Repository> m_sp02repository;
    std::shared_ptr<ReportRepository> m_reportRepository;

    int m_selectedItem = 1;
    Figures m_heartRate;
    Figures m_spo2;
    QList<Point> m_hrChartData;
    QList<Point> m_hrLine100;
    QList<Point> m_hrLine60;
    QList<Point> m_spo2ChartData;
    QList<Point> m_spo2Line100;
    QList<Point> m_spo2Line90;
    std::vector<HrLow> m_hrLowList;
    std::vector<Spo2Low> m_spo2LowList;
    QList<ReportRow> m_hrLowRows;
    QList<ReportRow> m_spo2LowRows;
    int m_hrLowPeriod = 0;
    int m_spo2LowPeriod = 0;
    double m_chartInterval = 60;

    PeriodLoads m_hrStatisticsLoads;
    PeriodLoads m_spo2StatisticsLoads;
    PeriodLoads m_hrChartLoads;
    PeriodLoads m_spo2ChartLoads;
    PeriodLoads m_hrLowLoads;
    PeriodLoads m_spo2LowLoads;
    PeriodLoads m_highlightLoads;
    PeriodLoads m_dayLoads;
    int m_running = 0;
    bool m_started = false;
    std::array<LoadState, historyLoadCount> m_historyLoads{};
    std::array<QString, historyLoadCount> m_historyFailures;
    int m_profileLoadsOnTheirWay = 0;

    std::optional<QString> m_profileUserName;
    std::optional<QString> m_profilePhotoUrl;
    std::optional<QString> m_profileName;
    std::optional<QString> m_profileStageName;

    QMap<QDate, QList<Marker>> m_highlightEvents;
    QDate m_highlightMonth;
    QString m_highlightFailure;
    QDateTime m_openDate;
    QDateTime m_selectedDate;
    QDateTime m_currentMonth;
    QString m_monthTitle;

    bool m_showLoader = false;
    bool m_isExporting = false;
    quint64 m_exportRun = 0; // numbers the exports; cancelling outruns the one running
    std::shared_ptr<QPromise<void>> m_exportWait;
    std::optional<QString> m_savePath;
    std::function<bool()> m_chartShown;
    std::function<std::pair<QSize, qreal>()> m_windowGeometry;
    QPointer<QWidget> m_dialogParent;
    std::shared_ptr<ProfilePictures> m_profilePictures;
};

Q_DECLARE_METATYPE(responseJournal::ResponseJournal)
