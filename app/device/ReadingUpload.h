#pragma once

// The one-minute reading upload of the home screen.
//
// The upload clock: the first valid frame after a port has been opened is
// uploaded at once and the clock starts at that moment; after that a frame is
// uploaded whenever the clock is a whole minute or more behind the present
// (fractions dropped), the clock then moving on by exactly 60 seconds. After
// a pause without frames the clock may be several minutes behind: each
// following frame is then uploaded, until it has caught up. Nothing is
// queued or retried.
//
// Use from the home screen and the frame parser (everything on the UI thread):
//
//     ReadingUpload upload(liveRedingRepository, [this](const QString &message) {
//         showAlertDialog(homeView, message, {});
//     });
//     upload.portOpened();                        // at every port opening
//     ...
//     // for each valid frame, after the running figures:
//     const bool uploaded = co_await upload.onValidFrame(values);
//
// onValidFrame is setLatest + shouldUpload(Clock::now()) + upload(); the parts
// are public for callers that need them apart. The clock and the flag change
// before the request is sent, so a frame handled while an upload is in flight
// sees the new clock.
//
// An upload reads the stored user id, takes the present (Clock::now())
// truncated to whole seconds, builds RequestAddReading from the newest values
// given to setLatest (possibly newer than the frame that caused the upload)
// and posts it. Code 1: the local time of sending is stored as
// "yyyy-MM-ddTHH:mm:ss" under PREF_LASTDATETIME. Another code: the envelope's
// message goes to the alert callback (none without a message). No user id, a
// transport failure or an unreadable answer: nothing shown, nothing stored.
// When the ReadingUpload is destroyed during an upload, the answer is dropped.

#include "model/reading_live/RequestAddReading.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class LiveRedingRepository;

class ReadingUpload : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBlockSize = 800;

    // The values of the newest valid frame that an upload sends.
    struct Values
    {
        int heartRate = 0;
        int spo2 = 0;
        int cnum = 0;
        int fnum = 0;
        int mnum = 0;
        QByteArray waveform1 = QByteArray(kBlockSize, '\0');
        QByteArray waveform2 = QByteArray(kBlockSize, '\0');
    };

    using AlertCallback = std::function<void(const QString &message)>;

    // The clock starts at Clock::now(). The repository is shared with the
    // other jobs of the home screen; an upload keeps it alive while it runs.
    explicit ReadingUpload(std::shared_ptr<LiveRedingRepository> repository, AlertCallback onAlert = {},
                           QObject *parent = nullptr);
    ~ReadingUpload() override;

    // A port was opened: the next valid frame is uploaded at once.
    void portOpened();

    bool uploadStarted() const { return m_uploadStarted; }
    QDateTime lastUploadTime() const { return m_lastUploadTime; }

    // The newest valid frame; an upload takes the values held at the moment
    // it builds its body.
    void setLatest(const Values &values) { m_latest = values; }
    const Values &latest() const { return m_latest; }

    // The upload decision for a valid frame at `now`. When it gives true it
    // has already moved the clock (to `now` after a port opening, else on by
    // 60 seconds) and set uploadStarted; the caller then calls upload().
    bool shouldUpload(const QDateTime &now);

    // Sets uploadStarted, emits uploadStartedChanged (the home view redraws),
    // then sends the newest values and handles the answer as described above.
    // Completes when the answer has been handled; never throws.
    QCoro::Task<void> upload();

    // setLatest, then the decision at Clock::now(), then upload() when due.
    // Gives whether the frame was uploaded.
    QCoro::Task<bool> onValidFrame(Values values);

    // The body for the values, sent at `sentAt` (local), by the user.
    static RequestAddReading buildRequest(qint64 userId, const QDateTime &sentAt, const Values &values);
    // A raw block in hexadecimal: two upper-case digits per byte, in order.
    static QString hexBlock(const QByteArray &block);

signals:
    // An upload started (uploadStarted is true).
    void uploadStartedChanged();
    // An upload's answer was handled: whether the back end accepted it.
    void uploadFinished(bool accepted);

private:
    std::shared_ptr<LiveRedingRepository> m_repository;
    AlertCallback m_onAlert;
    bool m_uploadStarted = false;
    QDateTime m_lastUploadTime;
    Values m_latest;
};
