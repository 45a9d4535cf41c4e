/*
 * Decides when a valid reading is uploaded and sends it. shouldUpload lets the first reading after
 * portOpened through at once, then at most one per whole elapsed minute. upload reads the stored
 * user id, builds the request from m_latest, sends it through the repository, stores the send time
 * when the reading is accepted, and passes a refusal's message to the alert callback. Every path
 * where the object survives ends with uploadFinished(accepted).
 */
#include "device/ReadingUpload.h"

#include "global/Clock.h"
#include "global/HexConversions.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "repository/LiveRedingRepository.h"

#include <QPointer>

#include <exception>

namespace {
constexpr qint64 kUploadMinuteMs = 60 * 1000;
}

ReadingUpload::ReadingUpload(std::shared_ptr<LiveRedingRepository> repository, AlertCallback onAlert,
                             QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_onAlert(std::move(onAlert))
    , m_lastUploadTime(Clock::now())
{
}

ReadingUpload::~ReadingUpload() = default;

void ReadingUpload::portOpened()
{
    m_uploadStarted = false;
}

bool ReadingUpload::shouldUpload(const QDateTime &now)
{
    if (!m_uploadStarted) {
        m_lastUploadTime = now;
        m_uploadStarted = true;
        return true;
    }
    // Whole minutes, fractions dropped (a clock ahead of the present gives 0
    // or less).
    if (m_lastUploadTime.msecsTo(now) / kUploadMinuteMs >= 1) {
        // The clock steps by exactly 60 s rather than jumping to now, so a backlog catches up. For
        // example, with the last upload at T and now at T+150 s, 150000/60000 = 2, the clock moves
        // to T+60 s, and a frame at T+151 s uploads again.
        m_lastUploadTime = m_lastUploadTime.addSecs(60);
        return true;
    }
    return false;
}

QCoro::Task<void> ReadingUpload::upload()
{
    QPointer<ReadingUpload> self(this);
    // The copy keeps the repository alive across the awaits even if this object is destroyed
    // meanwhile.
    const std::shared_ptr<LiveRedingRepository> repository = m_repository;
    m_uploadStarted = true;
    emit uploadStartedChanged();
    // A slot of the signal may have destroyed this object, so it is checked before going on.
    if (!self)
        co_return;

    bool accepted = false;
    try {
        const std::optional<qint64> storedId = co_await LocalStorageService::getUserIdNumber();
        if (!self)
            co_return;
        if (!storedId) {
            emit uploadFinished(false);
            co_return;
        }
        const qint64 userId = *storedId;
        // The same whole-second time goes into the request and into the stored last-reading text.
        const QDateTime sentAt = RequestTime::wholeSeconds(Clock::now());
        const RequestAddReading request = buildRequest(userId, sentAt, m_latest);
        const ResponseLiveReading answer = co_await repository->insertRedingLiveList(request);
        if (!self)
            co_return;
        if (isAnswered(answer)) {
            accepted = true;
            co_await LocalStorageService::setLastReadingData(RequestTime::localText(sentAt));
            if (!self)
                co_return;
        } else if (answer.meta && answer.meta->message && m_onAlert) {
            m_onAlert(refusalText(answer));
        }
    } catch (...) {
        // A failed upload shows nothing; the next reading is sent anew.
    }
    if (self)
        emit uploadFinished(accepted);
}

QCoro::Task<bool> ReadingUpload::onValidFrame(Values values)
{
    // The latest values are stored even when no upload follows.
    setLatest(values);
    if (!shouldUpload(Clock::now()))
        co_return false;
    co_await upload();
    co_return true;
}

RequestAddReading ReadingUpload::buildRequest(qint64 userId, const QDateTime &sentAt, const Values &values)
{
    // The same UTC text fills both reading_date and created_date.
    const QString date = RequestTime::utcText(sentAt);
    RequestAddReading request;
    request.user_id = userId;
    request.reading_date = date;
    request.heart_rate = values.heartRate;
    request.spo2 = values.spo2;
    request.raw_1 = hexBlock(values.waveform1);
    request.raw_2 = hexBlock(values.waveform2);
    request.cnum = values.cnum;
    request.fnum = values.fnum;
    request.mnum = values.mnum;
    request.created_date = date;
    request.created_by = userId;
    return request;
}

QString ReadingUpload::hexBlock(const QByteArray &block)
{
    QString text;
    // Two characters are reserved per byte, e.g. 1600 for an 800-byte waveform; the bytes are
    // appended in order.
    text.reserve(block.size() * 2);
    for (const char byte : block)
        text += intToHexOut(static_cast<unsigned char>(byte));
    return text;
}
