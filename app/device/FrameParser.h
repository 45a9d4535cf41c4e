#pragma once

// Assembles the Ulvo device's 1608-byte frames from the chunks of each
// connection, takes heart rate and SpO2 from every complete frame, rejects
// values outside 30..180 bpm and 70..100 %, keeps the running lowest, average
// and highest figures and writes the live display texts of AppModel.
//
// A frame is 1608 bytes from a frame start (0xEF 0x01). It is taken only
// once the stream confirms where it ends: the two bytes right after it are
// the next frame start, or the line goes quiet after it (lineQuiet, a short
// pause with nothing after the frame). A device that sends frames back to
// back or with pauses between them loses none; a candidate whose end is not
// confirmed was no frame, and the search goes on from the byte after its
// start, so a true frame start inside it is still found. Bytes of another
// device or noise (the frames carry no checksum) thus practically never pass
// for a reading. A start split over two chunks is recognised.
//
// After a valid frame the upload clock decides (shouldUpload); an upload is
// awaited and the connection then waits for a new frame start: a frame whose
// collection began before the upload finished is skipped, unread.
// The live view is told of the reading after the upload, or at once when
// none was made.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <array>
#include <functional>
#include <memory>

class AppModel;

class FrameParser : public QObject
{
    Q_OBJECT
public:
    static constexpr int frameSize = 1608;
    static constexpr int waveformSize = 800;
    static constexpr int heartRateOffset = 3;
    static constexpr int spo2Offset = 4;
    static constexpr int cnumOffset = 5;
    static constexpr int fnumOffset = 6;
    static constexpr int mnumOffset = 7;
    static constexpr int waveform1Offset = 7;
    static constexpr int waveform2Offset = 807;
    static constexpr int minHeartRate = 30;
    static constexpr int maxHeartRate = 180;
    static constexpr int minSpo2 = 70;
    static constexpr int maxSpo2 = 100;

    // The values of one valid frame.
    struct Reading
    {
        int heartRate = 0;
        int spo2 = 0;
        int cnum = 0;
        int fnum = 0;
        int mnum = 0;
        QByteArray waveform1; // bytes 7..806, raw_1
        QByteArray waveform2; // bytes 807..1606, raw_2
    };

    explicit FrameParser(AppModel *model, QObject *parent = nullptr);
    ~FrameParser() override;

    // The upload clock: asked once per valid frame, after the running
    // figures, with Clock::now(); true means upload now (it moves its clock).
    std::function<bool(const QDateTime &now)> shouldUpload;
    // Uploads a reading; awaited before the connection waits for a new start.
    std::function<QCoro::Task<>(const Reading &reading)> upload;
    // Tells the live view that a reading arrived (the heart-rate text).
    std::function<void(const QString &heartRateText)> onupdateDeviceData;
    // Asks the home view to redraw after its fields changed.
    std::function<void()> redraw;

    // Handles one chunk of a connection; a connection is created at its
    // first chunk.
    void parseChunk(quint64 connection, const QByteArray &chunk);
    void parseChunk(quint64 connection, const char *data, qsizetype size);
    // The connection's line has been quiet since its last chunk: a complete
    // frame at the end of what came is confirmed.
    void lineQuiet(quint64 connection);
    // Forgets a connection whose reader has ended.
    void removeConnection(quint64 connection);
    // A frame completed after this is ignored and nothing is uploaded (the
    // home screen went away).
    void setActive(bool active) { m_active = active; }

    // The fields of the newest valid frame (empty texts before the first).
    const QString &heartRateText() const { return m_heartRateText; }
    const QString &spo2Text() const { return m_spo2Text; }
    const Reading &latest() const { return m_latest; }
    bool hasReading() const { return !m_heartRateText.isEmpty(); }
    // Running figures: all six empty until the first valid frame.
    const QString &lowHeartRate() const { return m_lowHeartRate; }
    const QString &avgHeartRate() const { return m_avgHeartRate; }
    const QString &highHeartRate() const { return m_highHeartRate; }
    const QString &lowSpo2() const { return m_lowSpo2; }
    const QString &avgSpo2() const { return m_avgSpo2; }
    const QString &highSpo2() const { return m_highSpo2; }

    static bool isValid(int heartRate, int spo2);

private:
    struct Connection
    {
        // Bytes received and not settled yet, from `at` on. When they begin
        // with a frame start, that is the candidate frame being collected.
        QByteArray bytes;
        qsizetype at = 0;
        bool skipCandidate = false; // an upload ended while it was collected
    };

    Connection &connectionFor(quint64 id);
    // Takes every frame of the connection whose end is confirmed; `quiet`
    // says that nothing more has come after the bytes held.
    void settle(quint64 id, Connection &connection, bool quiet);
    void takeOver(quint64 id, const unsigned char *frame);
    void updateRunningFigures(int heartRate, int spo2);
    void uploadFinished(quint64 id);
    static QCoro::Task<> runUpload(QPointer<FrameParser> self, quint64 id, QCoro::Task<> task);

    AppModel *m_model;
    QHash<quint64, std::shared_ptr<Connection>> m_connections;
    std::shared_ptr<Connection> m_last; // the connection of the last chunk
    quint64 m_lastId = 0;
    bool m_active = true;

    QString m_heartRateText;
    QString m_spo2Text;
    Reading m_latest;
    QString m_lowHeartRate;
    QString m_avgHeartRate;
    QString m_highHeartRate;
    QString m_lowSpo2;
    QString m_avgSpo2;
    QString m_highSpo2;
};
