/*
 * Keeps AppModel's live display texts filled from the top-reading answer and from the stored time
 * of the last reading. getTopReading fetches the answer, then the stored time, and writes through
 * seed. The timer calls refreshLabels every 5 seconds, and it rewrites both updated texts through
 * refreshedLabel. m_stopped is checked after every co_await, so stop() also drops work that is
 * already suspended. The static helpers hold all the text rules and take `now` as a parameter.
 */
#include "device/TopReading.h"

#include "global/AppModel.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "networking/RefusedAnswer.h"
#include "repository/LiveRedingRepository.h"

#include <QPointer>

#include <exception>

namespace {

// For example, (1, "day") gives "1 day ago" and (23, "hour") gives "23 hours ago".
QString unitLabel(qint64 number, const char *unit)
{
    return QString::number(number) + QLatin1Char(' ') + QLatin1String(unit)
        + (number == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" ago");
}

// An absent value leaves the model text as it was.
void writeNumber(QString &text, const std::optional<qint64> &value)
{
    if (value)
        text = QString::number(*value);
}

} // namespace

TopReading::TopReading(std::shared_ptr<LiveRedingRepository> repository, AppModel &model, AlertCallback onAlert,
                       QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_model(model)
    , m_onAlert(std::move(onAlert))
{
    // QTimer fires its first tick one interval after start().
    m_timer.setInterval(kLabelIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { refreshLabels(); });
}

TopReading::~TopReading() = default;

QCoro::Task<void> TopReading::getTopReading()
{
    // self guards against destruction while suspended. The repository copy keeps the repository
    // alive across the request.
    QPointer<TopReading> self(this);
    const std::shared_ptr<LiveRedingRepository> repository = m_repository;
    try {
        const ResponseGetTopReading answer = co_await repository->getTopReading();
        // A stop() that comes during the request drops the answer, even after a later resume.
        if (!self || m_stopped)
            co_return;
        // The stored time is read after the answer, so the label reflects the moment of writing.
        const std::optional<QString> lastReading = co_await LocalStorageService::getLastReadingData();
        if (!self || m_stopped)
            co_return;
        if (isAnswered(answer)) {
            if (seed(m_model, answer, lastReading, Clock::now()))
                emit textsChanged();
        } else if (answer.meta && answer.meta->message && *answer.meta->message != noDataFound && m_onAlert) {
            m_onAlert(refusalText(answer));
        }
    } catch (...) {
        // Nothing is shown for a failure here.
    }
}

void TopReading::startLabelTimer()
{
    // Does nothing after stop(). resume() clears the flag first, so its call here starts the
    // timer.
    if (!m_stopped)
        m_timer.start();
}

QCoro::Task<void> TopReading::refreshLabels()
{
    QPointer<TopReading> self(this);
    try {
        const std::optional<QString> lastReading = co_await LocalStorageService::getLastReadingData();
        if (!self || m_stopped)
            co_return;
        // nullopt, from a stored time that does not parse, leaves both texts as they are.
        if (const std::optional<QString> label = refreshedLabel(lastReading, Clock::now())) {
            m_model.heartRateUpdatedText = *label;
            m_model.spo2UpdatedText = *label;
            emit textsChanged();
        }
    } catch (...) {
        // Nothing is shown for a failure here.
    }
}

void TopReading::stop()
{
    m_stopped = true;
    m_timer.stop();
}

void TopReading::resume()
{
    m_stopped = false;
    startLabelTimer();
}

QString TopReading::elapsedLabel(const QDateTime &stored, const QDateTime &now, const QString &fallback)
{
    // Traced examples: 90061000 ms gives 1 day, so "1 day ago". 3599999 ms gives 0 hours and 59
    // minutes, so "59 minutes ago". 999 ms gives 0 seconds, so the fallback.
    const qint64 ms = stored.msecsTo(now);
    // Zero, or a stored time in the future, gives the fallback.
    if (ms <= 0)
        return fallback;
    if (const qint64 days = ms / (24LL * 60 * 60 * 1000); days >= 1)
        return unitLabel(days, "day");
    if (const qint64 hours = ms / (60LL * 60 * 1000); hours >= 1)
        return unitLabel(hours, "hour");
    if (const qint64 minutes = ms / (60LL * 1000); minutes >= 1)
        return unitLabel(minutes, "minute");
    if (const qint64 seconds = ms / 1000; seconds >= 1)
        return unitLabel(seconds, "second");
    return fallback;
}

std::optional<QString> TopReading::elapsedLabel(const QString &storedText, const QDateTime &now,
                                                const QString &fallback)
{
    const QDateTime stored = RequestTime::parseLocalText(storedText);
    if (!stored.isValid())
        return std::nullopt;
    return elapsedLabel(stored, now, fallback);
}

bool TopReading::seed(AppModel &model, const ResponseGetTopReading &answer,
                      const std::optional<QString> &lastReading, const QDateTime &now)
{
    // Nothing is written for a refused answer or one without maxData.
    if (!isAnswered(answer) || !answer.maxData)
        return false;
    const MaxData &data = *answer.maxData;
    writeNumber(model.liveHeartRate, data.tophartrate);
    writeNumber(model.liveSpo2, data.topspo2);
    writeNumber(model.heartRateHighest, data.maxhartrate);
    writeNumber(model.heartRateLowest, data.minhartrate);
    writeNumber(model.spo2Highest, data.maxspo2);
    writeNumber(model.spo2Lowest, data.minspo2);
    writeNumber(model.heartRateAverage, data.avghartrate);
    writeNumber(model.spo2Average, data.avgspo2);
    if (data.topsedentary)
        model.topSedentary = *data.topsedentary;

    // An unparsable stored time gives nullopt, which leaves the labels, but seed still reports
    // true because the numbers were written.
    const std::optional<QString> label =
        lastReading ? elapsedLabel(*lastReading, now, justNow) : std::optional<QString>(justNow);
    if (label) {
        model.heartRateUpdatedText = *label;
        model.spo2UpdatedText = *label;
    }
    return true;
}

std::optional<QString> TopReading::refreshedLabel(const std::optional<QString> &lastReading, const QDateTime &now)
{
    // Unlike seed, a missing stored time clears both texts instead of writing "Just Now".
    if (!lastReading)
        return QString();
    return elapsedLabel(*lastReading, now, QString());
}
