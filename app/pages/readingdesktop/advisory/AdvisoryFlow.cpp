/*
 * Runs the advisory dialogs of a heart rate or SpO2 page as a small state machine over Dialog:
 * None, Disclaimer, Feedback and TellMeMore. A tab press first checks the stored agreement.
 * Without it the disclaimer opens, and the tab waits in m_pendingTab until Proceed or Reject. Next
 * the profile loads, the Feedback dialog opens and its question goes to the assistant; its "Tell
 * me more" opens TellMeMore with a second question. setDialog counts each opening in m_opening,
 * and an answer is dropped unless its opening and dialog are still current. A closed dialog widget
 * always leads back through the flow's close methods.
 */
#include "pages/readingdesktop/advisory/AdvisoryFlow.h"

#include "global/AliveGuard.h"
#include "global/LocalStorageService.h"
#include "networking/AssistantClient.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "pages/readingdesktop/advisory/AdvisoryDisclaimer.h"
#include "pages/readingdesktop/advisory/AdvisoryTextPanel.h"
#include "repository/LoginRepository.h"
#include "widgets/Navigator.h"
#include "widgets/OverlayDialog.h"

#include <QStackedWidget>

#include <exception>

namespace {

// The stored value must equal this exactly; any other value, or none at all, opens the disclaimer.
const QString agreed = QStringLiteral("Agreed");

// The values of one tab: its period, its own texts, the two comparison texts
// of the first request and the previous period's texts of "Tell me more".
struct TabValues
{
    // Period 1 is today, 2 the week, 3 the month and 4 the year.
    int period = 1;
    AdvisoryPeriodTexts current;
    QString compareAverage;
    QString compareHighest;
    AdvisoryPeriodTexts previous;
};

// Picks the tab's own texts, the two texts it is compared with, and the previous period. For
// example, period 2 gives the week, compared with the month's average and the year's highest, with
// the previous week as the previous period. Any other number falls back to period 1.
TabValues tabValues(int period, const AdvisoryStatistics &s)
{
    switch (period) {
    case 2:
        return {2, s.week, s.month.average, s.year.highest, s.previousWeek};
    case 3:
        return {3, s.month, s.year.average, s.year.highest, s.previousMonth};
    case 4:
        return {4, s.year, s.year.average, s.year.highest, s.previousYear};
    default:
        return {1, s.today, s.week.average, s.month.highest, s.yesterday};
    }
}

// Tell me more adds "more" to this path, so period 3 asks "whataboutmonthmore".
QString pathFor(int period)
{
    switch (period) {
    case 2:
        return QStringLiteral("whataboutweek");
    case 3:
        return QStringLiteral("whataboutmonth");
    case 4:
        return QStringLiteral("whataboutyear");
    default:
        return QStringLiteral("whatabout");
    }
}

// A statistic that the back end did not send is stored as "null"; neither it
// nor a text that was never loaded is a reading.
bool isNoData(const QString &value)
{
    // An empty string counts as no data too, so a missing statistic and an empty one are treated
    // alike.
    return value.isEmpty() || value == u"null";
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

AdvisoryFlow::AdvisoryFlow(AdvisoryPage page, QObject *parent)
    : QObject(parent)
    , m_page(page)
{
}

// The dialog is disconnected before it is dismissed, so its finished handler does not run close
// methods on a flow that is being destroyed.
AdvisoryFlow::~AdvisoryFlow()
{
    // The page is going: its dialogs go with it.
    if (OverlayDialog *dialog = m_dialogWidget.data()) {
        disconnect(dialog, nullptr, this, nullptr);
        dialog->dismiss();
    }
}

void AdvisoryFlow::setStatisticsSource(StatisticsSource source)
{
    m_source = std::move(source);
}

AdvisoryStatistics AdvisoryFlow::statistics() const
{
    // A source set with setStatisticsSource wins. Without one, the snapshot of the last press is
    // used.
    return m_source ? m_source() : m_snapshot;
}

void AdvisoryFlow::setContext(QWidget *context)
{
    m_context = context;
}

QWidget *AdvisoryFlow::context() const
{
    return m_context.data();
}

QString AdvisoryFlow::noDataText()
{
    return QStringLiteral("You currently have no recorded data.");
}

QString AdvisoryFlow::profileErrorText()
{
    return QStringLiteral("Your profile could not be loaded just now. Please try again later.");
}

QString AdvisoryFlow::assistantErrorText()
{
    return QStringLiteral("The assistant could not answer just now. Please try again later.");
}

QString AdvisoryFlow::queryType() const
{
    return m_page == AdvisoryPage::HeartRate ? QStringLiteral("heart rate") : QStringLiteral("SpO2");
}

QString AdvisoryFlow::unit() const
{
    return m_page == AdvisoryPage::HeartRate ? QStringLiteral("bpm") : QStringLiteral("%");
}

QString AdvisoryFlow::withUnit(const QString &value) const
{
    // For example, "72" becomes "72bpm" on the heart rate page and "98%" on the SpO2 page; "null"
    // and "" become "".
    return isNoData(value) ? QString() : value + unit();
}

QString AdvisoryFlow::withoutUnit(const QString &value) const
{
    return isNoData(value) ? QString() : value;
}

// On the heart rate page the button needs an answer and the flag that getData sets only for one.
// On the SpO2 page any text longer than 100 characters shows it, so the no-data text (under 100)
// does not.
bool AdvisoryFlow::tellMeMoreVisible() const
{
    if (m_page == AdvisoryPage::HeartRate)
        return !m_feedbackText.isEmpty() && m_showTellMeMore;
    return m_feedbackText.size() > 100;
}

QCoro::Task<> AdvisoryFlow::onAdvisoryPressed(int tabIndex, AdvisoryStatistics statistics)
{
    // The snapshot is stored before anything is awaited, so statistics() reads this press's values
    // when no source is set.
    m_snapshot = std::move(statistics);
    co_await onAdvisoryPressed(tabIndex);
}

QCoro::Task<> AdvisoryFlow::onAdvisoryPressed(int tabIndex)
{
    // Tab indexes 0 to 3 become periods 1 to 4 in continuePress.
    if (tabIndex < 0 || tabIndex > 3)
        co_return;
    AliveGuard alive(this);
    const std::optional<QString> acceptance = m_page == AdvisoryPage::HeartRate
        ? co_await LocalStorageService::getHeartateAgreeDialog()
        : co_await LocalStorageService::getSpo2AgreeDialog();
    if (!alive)
        co_return;
    // The tab is kept so that Proceed can carry on with it.
    if (acceptance != agreed) {
        m_pendingTab = tabIndex;
        showAgreeDialogFunc();
        co_return;
    }
    co_await continuePress(tabIndex);
}

QCoro::Task<> AdvisoryFlow::continuePress(int tabIndex)
{
    AliveGuard alive(this);
    // The old texts are cleared and the loading state is announced before the profile request, so
    // a dialog that was already open does not show stale text.
    m_feedbackLoading = true;
    m_feedbackText.clear();
    m_errorText.clear();
    emit changed();

    const bool profileLoaded = co_await loadProfile();
    if (!alive)
        co_return;

    // Statistics are read after the await, so a source gives the values current at that moment.
    const TabValues values = tabValues(tabIndex + 1, statistics());
    m_feedbackRequested = false;
    if (!profileLoaded) {
        // Nothing is asked without the profile; the dialog says so, and the
        // next press tries again.
        m_feedbackRequested = true;
        m_feedbackLoading = false;
        m_errorText = profileErrorText();
    }
    showDialogFunc(values.period, values.current.average, values.current.highest, values.current.lowest,
                   values.compareAverage, values.compareHighest);
}

// Returns true whenever the profile request is answered with a meta block. Only an accepted answer
// replaces the symptom, treatment and grade texts, so a refused one keeps the earlier texts. No
// user id, an exception or no meta gives false.
QCoro::Task<bool> AdvisoryFlow::loadProfile()
{
    AliveGuard alive(this);
    const std::optional<QString> userId = co_await LocalStorageService::getUserId();
    if (!alive || !userId)
        co_return false;
    std::optional<ResponseGetUser> answer;
    try {
        LoginRepository repository(std::make_unique<ApiBaseHelper>());
        answer = co_await repository.getuser(userId);
    } catch (const std::exception &) {
        co_return false;
    }
    // After the await, only the guard and meta are checked before answer is used.
    if (!alive || !answer->meta)
        co_return false;
    if (isAnswered(*answer)) {
        // A profile never filled in has no symptoms, treatments or grade:
        // empty texts.
        const responsegetuser::Userprofile profile = answer->userprofile.value_or(responsegetuser::Userprofile{});
        m_symptoms = profile.types_of_symptoms.value_or(QString());
        m_treatments = profile.types_of_treatments.value_or(QString());
        m_stageName = profile.stage_name.value_or(QString());
    }
    co_return true;
}

void AdvisoryFlow::showAgreeDialogFunc()
{
    setDialog(Dialog::Disclaimer);
}

QCoro::Task<> AdvisoryFlow::onProceed()
{
    // Proceed counts only while the disclaimer is the current dialog, so a late or repeated press
    // does nothing.
    if (m_dialog != Dialog::Disclaimer)
        co_return;
    // Stored without waiting: a later read sees it all the same.
    if (m_page == AdvisoryPage::HeartRate)
        LocalStorageService::setHeartateAgreeDialog();
    else
        LocalStorageService::setSpo2AgreeDialog();
    // With no pending tab, the first tab (index 0) is used.
    const int tabIndex = m_pendingTab < 0 ? 0 : m_pendingTab;
    m_pendingTab = -1;
    setDialog(Dialog::None);
    // On with the press that opened the disclaimer.
    co_await continuePress(tabIndex);
}

void AdvisoryFlow::onReject()
{
    if (m_dialog != Dialog::Disclaimer)
        return;
    // The pending tab is dropped, so nothing carries on after the disclaimer closes.
    m_pendingTab = -1;
    setDialog(Dialog::None);
}

void AdvisoryFlow::showDialogFunc(int period, QString average, QString highest, QString lowest,
                                  QString compareAverage, QString compareHighest)
{
    m_period = period;
    // The sixth field stays empty here; only TellMeMore uses it.
    m_values = {std::move(average), std::move(highest), std::move(lowest), std::move(compareAverage),
                std::move(compareHighest), {}};
    // setDialog raises m_opening first, so the request sent next is tagged with this opening.
    setDialog(Dialog::Feedback);
    // The dialog's first build.
    alertDialogCallback();
}

void AdvisoryFlow::alertDialogCallback()
{
    // The flag allows one request for each opening. closeFeedbackDialog and continuePress reset
    // it.
    if (m_dialog != Dialog::Feedback || m_feedbackRequested)
        return;
    m_feedbackRequested = true;
    callApi(m_opening, m_period, m_values);
}

void AdvisoryFlow::callApi(int opening, int period, DialogValues values)
{
    // The task is started and not awaited; its result arrives through changed().
    getData(opening, period, std::move(values));
}

QCoro::Task<> AdvisoryFlow::getData(int opening, int period, DialogValues values)
{
    AliveGuard alive(this);
    const QString average = withUnit(values.average);
    const QString highest = withUnit(values.highest);
    const QString lowest = withUnit(values.lowest);
    // "0" with its unit is as short as no value at all.
    const qsizetype longest = qMax(average.size(), qMax(highest.size(), lowest.size()));
    const qsizetype needed = m_page == AdvisoryPage::HeartRate ? 5 : 3;
    if (longest < needed) {
        // The no-data text is shown only if this opening is still the open Feedback dialog.
        if (opening == m_opening && m_dialog == Dialog::Feedback) {
            m_showTellMeMore = false;
            m_feedbackLoading = false;
            m_feedbackText = noDataText();
            emit changed();
        }
        co_return;
    }

    Json body = Json::object();
    body["query_type"] = utf8(queryType());
    body["today_avg_value"] = utf8(average);
    body["today_highest_value"] = utf8(highest);
    body["today_lowest_value"] = utf8(lowest);
    // The two comparison texts are sent without their unit. The tab's own texts carry it.
    body["past_week_avg_value"] = utf8(withoutUnit(values.second1));
    body["month_highest_value"] = utf8(withoutUnit(values.second2));
    body["simptoms"] = utf8(m_symptoms);
    body["medication"] = utf8(m_treatments);
    body["grade_type"] = utf8(m_stageName);

    const std::optional<QString> answer = co_await ask(pathFor(period), std::move(body));
    // A new opening, another dialog, or a destroyed flow means the answer belongs to nobody.
    if (!alive || opening != m_opening || m_dialog != Dialog::Feedback)
        co_return; // closed meanwhile: not shown
    m_feedbackLoading = false;
    if (answer) {
        // Only a real answer enables "Tell me more" on the heart rate page.
        m_showTellMeMore = true;
        m_feedbackText = *answer;
    } else {
        m_showTellMeMore = false;
        m_errorText = assistantErrorText();
    }
    emit changed();
}

void AdvisoryFlow::onTellMeMore()
{
    if (m_dialog != Dialog::Feedback || !tellMeMoreVisible())
        return;
    // The feedback widget is disconnected before it is dismissed, so its close handler does not
    // run. m_feedbackRequested stays set until the next press resets it.
    setDialog(Dialog::None);
    m_feedbackLoading = true;
    m_feedbackText.clear();
    m_errorText.clear();
    m_moreFeedbackRequested = false;
    // The period is the one the Feedback dialog was opened for, with statistics read again now.
    const TabValues values = tabValues(m_period, statistics());
    showDialogFuncAI(values.period, values.current.average, values.current.highest, values.current.lowest,
                     values.previous.average, values.previous.highest, values.previous.lowest);
}

void AdvisoryFlow::showDialogFuncAI(int period, QString average, QString highest, QString lowest,
                                    QString previousAverage, QString previousHighest, QString previousLowest)
{
    m_period = period;
    m_values = {std::move(average),         std::move(highest),         std::move(lowest),
                std::move(previousAverage), std::move(previousHighest), std::move(previousLowest)};
    setDialog(Dialog::TellMeMore);
    alertDialogCallbackAI();
}

void AdvisoryFlow::alertDialogCallbackAI()
{
    // One request for each opening; closeTellMeMoreDialog clears the flag.
    if (m_dialog != Dialog::TellMeMore || m_moreFeedbackRequested)
        return;
    m_moreFeedbackRequested = true;
    callApiAI(m_opening, m_period, m_values);
}

void AdvisoryFlow::callApiAI(int opening, int period, DialogValues values)
{
    getDataAI(opening, period, std::move(values));
}

QCoro::Task<> AdvisoryFlow::getDataAI(int opening, int period, DialogValues values)
{
    AliveGuard alive(this);
    const QString average = withUnit(values.average);
    const QString highest = withUnit(values.highest);
    const QString lowest = withUnit(values.lowest);
    QString previousAverage = withUnit(values.second1);
    QString previousHighest = withUnit(values.second2);
    QString previousLowest = withUnit(values.second3);
    // Without a full previous period the period is compared with itself.
    const qsizetype needed = m_page == AdvisoryPage::HeartRate ? 5 : 3;
    // If any previous text is shorter than needed, all three are replaced by the current ones. For
    // example, an empty previous average on the heart rate page makes the request compare the
    // period with itself.
    if (previousAverage.size() < needed || previousHighest.size() < needed || previousLowest.size() < needed) {
        previousAverage = average;
        previousHighest = highest;
        previousLowest = lowest;
    }

    Json body = Json::object();
    body["query_type"] = utf8(queryType());
    body["today_avg_value"] = utf8(average);
    body["today_highest_value"] = utf8(highest);
    body["today_lowest_value"] = utf8(lowest);
    body["yes_avg_value"] = utf8(previousAverage);
    body["yes_highest_value"] = utf8(previousHighest);
    body["yes_lowest_value"] = utf8(previousLowest);
    body["simptoms"] = utf8(m_symptoms);
    body["medication"] = utf8(m_treatments);
    body["grade_type"] = utf8(m_stageName);

    const std::optional<QString> answer = co_await ask(pathFor(period) + QStringLiteral("more"), std::move(body));
    // As in getData, a stale or orphaned answer is dropped.
    if (!alive || opening != m_opening || m_dialog != Dialog::TellMeMore)
        co_return;
    m_feedbackLoading = false;
    if (answer)
        m_feedbackText = *answer;
    else
        m_errorText = assistantErrorText();
    emit changed();
}

QCoro::Task<std::optional<QString>> AdvisoryFlow::ask(QString path, Json body)
{
    AliveGuard alive(this);
    // m_running counts requests in flight. It is not decremented if the flow is gone by the time
    // the answer arrives.
    ++m_running;
    std::optional<QString> answer;
    try {
        // A new client for every request.
        const QString text = co_await AssistantClient().post(path, std::move(body));
        // An answer that is empty or only whitespace counts as no answer, and so does an
        // exception.
        if (!text.trimmed().isEmpty())
            answer = text;
    } catch (const std::exception &) {
        // Nothing is shown for a failure here.
    }
    if (alive)
        --m_running;
    co_return answer;
}

void AdvisoryFlow::closeFeedbackDialog()
{
    if (m_dialog != Dialog::Feedback)
        return;
    // Clearing the flag lets the next Feedback opening send its own request.
    m_feedbackRequested = false;
    setDialog(Dialog::None);
}

void AdvisoryFlow::closeTellMeMoreDialog()
{
    if (m_dialog != Dialog::TellMeMore)
        return;
    m_moreFeedbackRequested = false;
    setDialog(Dialog::None);
}

void AdvisoryFlow::setDialog(Dialog dialog)
{
    // Each opening of a dialog is a new one: answers for an older one are dropped.
    if (dialog != Dialog::None)
        ++m_opening;
    if (OverlayDialog *old = m_dialogWidget.data()) {
        // The old widget is cleared and disconnected before it is dismissed, so its finished
        // handler does not read this as the user closing the new dialog.
        m_dialogWidget.clear();
        disconnect(old, nullptr, this, nullptr);
        old->dismiss();
    }
    // State and changed() come before the widget opens, so the panel built next sees the new
    // dialog.
    m_dialog = dialog;
    emit changed();
    openDialogWidget(dialog);
}

QWidget *AdvisoryFlow::dialogHost() const
{
    // The context widget comes first, then the navigator's host. With neither, m_dialog changes
    // but no widget opens.
    if (m_context)
        return m_context;
    Navigator *navigator = Navigator::root();
    if (navigator && navigator->host())
        return navigator->host();
    return nullptr;
}

void AdvisoryFlow::openDialogWidget(Dialog dialog)
{
    QWidget *host = dialogHost();
    if (dialog == Dialog::None || !host)
        return;
    OverlayDialog *widget = nullptr;
    if (dialog == Dialog::Disclaimer) {
        // Escape is taken over by the escape action, which rejects, and a tap outside does not
        // close the disclaimer.
        widget = new OverlayDialog(new AdvisoryDisclaimer(*this), QSize(624, 722));
        // Only its buttons close the disclaimer; Escape is "Reject".
        widget->setCloseOnEscape(false);
        widget->setEscapeAction([this] { onReject(); });
    } else {
        auto *panel = new AdvisoryTextPanel(*this, dialog);
        widget = new OverlayDialog(panel, QSize(1024, 712));
        widget->setAccessibleName(panel->accessibleName());
        widget->setCloseOnTapOutside(true);
        // The feedback dialogs also close on a tap on their own panel.
        widget->setCloseOnPanelTap(true);
        widget->setCloseOnEscape(true);
    }
    widget->setObjectName(dialog == Dialog::Disclaimer ? QStringLiteral("advisoryDisclaimer")
                                                       : dialog == Dialog::Feedback ? QStringLiteral("advisoryFeedback")
                                                                                    : QStringLiteral("advisoryTellMeMore"));
    m_dialogWidget = widget;
    // However the dialog goes (a tap, Escape, the navigator), the flow follows.
    connect(widget, &DialogRoute::finished, this, [this, widget, dialog] {
        // A widget that was already replaced, or dismissed by setDialog, is ignored.
        if (m_dialogWidget != widget)
            return;
        m_dialogWidget.clear();
        switch (dialog) {
        case Dialog::Disclaimer:
            onReject();
            break;
        case Dialog::Feedback:
            closeFeedbackDialog();
            break;
        case Dialog::TellMeMore:
            closeTellMeMoreDialog();
            break;
        case Dialog::None:
            break;
        }
    });
    widget->open(host);
}

OverlayDialog *AdvisoryFlow::dialogWidget() const
{
    return m_dialogWidget.data();
}
