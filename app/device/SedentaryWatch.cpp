/*
 * Turns activity events into sedentary pauses and posts each one to the repository. start() marks
 * the watch active and stores a baseline time. Each mouse event or window close then goes through
 * activity(), which compares the stored time with the present. A long enough gap emits
 * pauseDetected and fires callSedentaryApi without waiting for it. The present then replaces the
 * stored time. stop() clears the active flag, so later events change nothing. The last activity is
 * kept only as local text, so its precision is whole seconds.
 */
#include "device/SedentaryWatch.h"

#include "global/Clock.h"
#include "global/DebugConsole.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "networking/RefusedAnswer.h"
#include "platform/MouseActivity.h"
#include "repository/LiveRedingRepository.h"

#include <QPointer>

#include <exception>

namespace {
// Milliseconds per minute, used to turn a pause's length into whole minutes.
constexpr qint64 kSedentaryMinuteMs = 60 * 1000;
}

SedentaryWatch::SedentaryWatch(std::shared_ptr<LiveRedingRepository> repository,
                               std::unique_ptr<MouseActivity> source, AlertCallback onAlert, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_source(std::move(source))
    , m_onAlert(std::move(onAlert))
{
    // With a null source there is no mouse connection, and only onWindowClose drives activity().
    if (m_source)
        connect(m_source.get(), &MouseActivity::activity, this, &SedentaryWatch::onMouseEvent);
}

SedentaryWatch::~SedentaryWatch()
{
    // Clears the active flag and stops the source before the members are destroyed.
    stop();
}

bool SedentaryWatch::start()
{
    // The flag is set before either early return, so window closes still measure pauses from the
    // baseline recorded next, even when the mouse events are unavailable.
    m_active = true;
    recordActivity();
    if (!m_source) {
        qCDebug(lcDebugConsole) << "sedentary: no global mouse-event source; pauses are measured at window close";
        return false;
    }
    if (!m_source->start()) {
        qCDebug(lcDebugConsole).noquote() << "sedentary: mouse events unavailable:" << m_source->errorString();
        return false;
    }
    return true;
}

void SedentaryWatch::stop()
{
    m_active = false;
    if (m_source)
        m_source->stop();
}

void SedentaryWatch::recordActivity()
{
    m_lastActivityTime = RequestTime::localText(Clock::now());
}

void SedentaryWatch::onMouseEvent()
{
    activity();
}

void SedentaryWatch::onWindowClose()
{
    activity();
}

void SedentaryWatch::activity()
{
    if (!m_active)
        return;
    const QDateTime now = Clock::now();
    // A stored time that does not parse skips the measurement, but it is still replaced below.
    const QDateTime start = RequestTime::parseLocalText(m_lastActivityTime);
    if (start.isValid() && isSedentaryPause(start, now)) {
        // Truncated so the end matches the start's whole-second precision.
        const QDateTime end = RequestTime::wholeSeconds(now);
        emit pauseDetected(start, end);
        callSedentaryApi(start, end); // not awaited: it runs to its end on its own
    }
    // Runs whether or not a pause was found, so the next pause is measured from this event.
    m_lastActivityTime = RequestTime::localText(now);
}

bool SedentaryWatch::isSedentaryPause(const QDateTime &start, const QDateTime &end)
{
    // Integer division drops the fraction: 179999 ms gives 2 minutes (no pause), 180000 ms gives 3
    // (a pause), and an end before the start gives a negative count (no pause).
    return start.msecsTo(end) / kSedentaryMinuteMs >= kPauseMinutes;
}

QCoro::Task<void> SedentaryWatch::callSedentaryApi(QDateTime start, QDateTime end)
{
    // The watch may be destroyed while the task is suspended, so self is checked after every
    // co_await. The repository copy keeps the repository alive until the request completes.
    QPointer<SedentaryWatch> self(this);
    const std::shared_ptr<LiveRedingRepository> repository = m_repository;
    bool accepted = false;
    try {
        const std::optional<qint64> storedId = co_await LocalStorageService::getUserIdNumber();
        if (!self)
            co_return;
        if (!storedId) {
            // Without a stored user id nothing is sent, and the post reports failure.
            emit postFinished(false);
            co_return;
        }
        const qint64 userId = *storedId;
        const QDateTime sentAt = RequestTime::wholeSeconds(Clock::now());
        const ResponseSedentary answer =
            co_await repository->insertSedentaryTime(buildRequest(userId, start, end, sentAt));
        if (!self)
            co_return;
        if (isAnswered(answer))
            accepted = true;
        else if (answer.meta && answer.meta->message && m_onAlert)
            m_onAlert(refusalText(answer));
    } catch (...) {
        // Nothing is shown for a failure here.
    }
    // Also reached after an exception, and then reports false, unless the watch is gone.
    if (self)
        emit postFinished(accepted);
}

RequestSedentary SedentaryWatch::buildRequest(qint64 userId, const QDateTime &start, const QDateTime &end,
                                              const QDateTime &sentAt)
{
    RequestSedentary request;
    // All three times go out as UTC text, and the user id doubles as created_by.
    request.sedentaryStartDateTime = RequestTime::utcText(start);
    request.sedentaryEndDateTime = RequestTime::utcText(end);
    request.user_id = userId;
    request.created_date = RequestTime::utcText(sentAt);
    request.created_by = userId;
    return request;
}
