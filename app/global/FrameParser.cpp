/*
 * Reassembles fixed-size frames from the byte chunks of each connection, and finds the two start
 * bytes even when a chunk splits them. A finished frame becomes the latest reading if its heart
 * rate and SpO2 pass isValid and the parser is active. The live and running figures then go to the
 * model and redraw is called. Then either an upload starts or the heart-rate text is reported.
 * When an upload ends, the frame being gathered on that connection is dropped.
 */
#include "global/FrameParser.h"

#include "global/AppModel.h"
#include "global/Clock.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <exception>

namespace {
// A frame starts where StartByte1 is directly followed by StartByte2; a StartByte1 followed by
// anything else is skipped as data.
constexpr unsigned char StartByte1 = 0xEF;
constexpr unsigned char StartByte2 = 0x01;
const QString JustNow = QStringLiteral("Just Now");
} // namespace

FrameParser::FrameParser(AppModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    m_latest.waveform1 = QByteArray(waveformSize, '\0');
    m_latest.waveform2 = QByteArray(waveformSize, '\0');
}

FrameParser::~FrameParser() = default;

bool FrameParser::isValid(int heartRate, int spo2)
{
    return heartRate >= minHeartRate && heartRate <= maxHeartRate && spo2 >= minSpo2 && spo2 <= maxSpo2;
}

void FrameParser::parseChunk(quint64 connection, const QByteArray &chunk)
{
    parseChunk(connection, chunk.constData(), chunk.size());
}

void FrameParser::parseChunk(quint64 id, const char *data, qsizetype size)
{
    // Chunks of one port come in runs: remember the last connection so a
    // small chunk costs no lookup.
    if (!m_last || m_lastId != id) {
        std::shared_ptr<Connection> &slot = m_connections[id];
        if (!slot)
            slot = std::make_shared<Connection>();
        m_last = slot;
        m_lastId = id;
    }
    Connection &c = *m_last;
    // Callbacks of a finished frame may remove the connection: it is kept
    // alive from then on until the chunk is done.
    std::shared_ptr<Connection> keep;

    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const unsigned char *const end = p + size;
    while (p < end) {
        if (c.frameSynced) {
            // Copies the lesser of what the frame still needs and what the chunk still has: with
            // 10 bytes missing and 4 left, 4 are copied and the frame waits for the next chunk.
            const qsizetype count = std::min<qsizetype>(frameSize - c.framePosition, end - p);
            std::memcpy(c.frameBuffer.data() + c.framePosition, p, size_t(count));
            c.framePosition += int(count);
            p += count;
            if (c.framePosition == frameSize) {
                // Taken at the first finished frame only; it keeps the state behind c alive even
                // if a callback calls removeConnection.
                if (!keep)
                    keep = m_last;
                completeFrame(id, c);
            }
            continue;
        }
        // Between frames: look for the frame start.
        if (c.pendingStart) {
            // The last chunk ended on StartByte1. A leading StartByte2 completes the start, and
            // both bytes are written back into the buffer; any other byte is searched like the
            // rest.
            c.pendingStart = false;
            if (*p == StartByte2) {
                c.frameBuffer[0] = StartByte1;
                c.frameBuffer[1] = StartByte2;
                c.framePosition = 2;
                c.frameSynced = true;
                ++p;
                continue;
            }
        }
        const auto *first = static_cast<const unsigned char *>(std::memchr(p, StartByte1, size_t(end - p)));
        if (!first)
            break;
        if (first + 1 == end) {
            c.pendingStart = true; // the second byte may open the next chunk
            break;
        }
        if (first[1] == StartByte2) {
            c.framePosition = 0;
            c.frameSynced = true;
        }
        // On a start p stays on StartByte1, so the copy step stores both start bytes. A lone
        // StartByte1 is skipped, so in StartByte1, StartByte1, StartByte2 the frame starts at the
        // second.
        p = c.frameSynced ? first : first + 1;
    }
}

void FrameParser::removeConnection(quint64 connection)
{
    // A null cache forces a fresh lookup on the next chunk, so a removed id starts over with new
    // state.
    if (m_lastId == connection)
        m_last.reset();
    m_connections.remove(connection);
}

void FrameParser::completeFrame(quint64 id, Connection &connection)
{
    // Cleared first so that, whether the frame is kept or dropped, the following bytes search for
    // a new start.
    connection.frameSynced = false;
    connection.framePosition = 0;
    // Set by uploadFinished: the frame that was being gathered when an upload ended is dropped
    // once.
    if (connection.discarding) {
        connection.discarding = false;
        return;
    }
    const unsigned char *frame = connection.frameBuffer.data();
    // Heart rate and SpO2 are single unsigned bytes, 0 to 255, checked against inclusive limits;
    // an inactive parser drops every frame here.
    if (!isValid(frame[heartRateOffset], frame[spo2Offset]) || !m_active)
        return;
    takeOver(id, frame);
}

void FrameParser::takeOver(quint64 id, const unsigned char *frame)
{
    const int heartRate = frame[heartRateOffset];
    const int spo2 = frame[spo2Offset];
    m_latest.heartRate = heartRate;
    m_latest.spo2 = spo2;
    m_latest.cnum = frame[cnumOffset];
    m_latest.fnum = frame[fnumOffset];
    m_latest.mnum = frame[mnumOffset];
    m_latest.waveform1 = QByteArray(reinterpret_cast<const char *>(frame + waveform1Offset), waveformSize);
    m_latest.waveform2 = QByteArray(reinterpret_cast<const char *>(frame + waveform2Offset), waveformSize);

    m_heartRateText = QString::number(heartRate);
    m_spo2Text = QString::number(spo2);
    if (m_model) {
        m_model->liveHeartRate = m_heartRateText;
        m_model->liveSpo2 = m_spo2Text;
    }
    updateRunningFigures(heartRate, spo2);
    if (m_model) {
        m_model->heartRateUpdatedText = JustNow;
        m_model->spo2UpdatedText = JustNow;
    }
    if (redraw)
        redraw();

    // With an upload due, the heart-rate report waits for uploadFinished instead of being sent
    // here; an upload that throws before returning its task finishes at once.
    if (shouldUpload && upload && shouldUpload(Clock::now())) {
        QCoro::Task<> task;
        try {
            task = upload(m_latest);
        } catch (const std::exception &error) {
            qDebug().noquote() << "reading upload failed:" << error.what();
            uploadFinished(id);
            return;
        }
        runUpload(QPointer<FrameParser>(this), id, std::move(task));
        return;
    }
    if (onupdateDeviceData)
        onupdateDeviceData(m_heartRateText);
}

// The QPointer guards against a parser destroyed while the upload runs, in which case
// uploadFinished is skipped; a failed upload is only logged.
QCoro::Task<> FrameParser::runUpload(QPointer<FrameParser> self, quint64 id, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qDebug().noquote() << "reading upload failed:" << error.what();
    }
    if (self)
        self->uploadFinished(id);
}

void FrameParser::uploadFinished(quint64 id)
{
    // The connection waits for a new frame start: a frame already being
    // collected is skipped to its end.
    const auto it = m_connections.constFind(id);
    if (it != m_connections.cend() && (*it)->frameSynced)
        (*it)->discarding = true;
    if (m_active && onupdateDeviceData)
        onupdateDeviceData(m_heartRateText);
}

void FrameParser::updateRunningFigures(int heartRate, int spo2)
{
    const QString h = QString::number(heartRate);
    const QString s = QString::number(spo2);
    // An empty low figure marks the first reading, which seeds lowest, average and highest with
    // the same value.
    if (m_lowHeartRate.isEmpty()) {
        m_lowHeartRate = m_avgHeartRate = m_highHeartRate = h;
        m_lowSpo2 = m_avgSpo2 = m_highSpo2 = s;
        if (m_model) {
            m_model->heartRateLowest = m_model->heartRateAverage = m_model->heartRateHighest = h;
            m_model->spo2Lowest = m_model->spo2Average = m_model->spo2Highest = s;
        }
        return;
    }
    // A running blend in which the new value weighs one half; halves round up.
    m_avgHeartRate = QString::number((heartRate + m_avgHeartRate.toInt() + 1) / 2);
    // Integer division after adding one: an average of 96 and a reading of 98 give (98 + 96 + 1) /
    // 2 = 97.
    m_avgSpo2 = QString::number((spo2 + m_avgSpo2.toInt() + 1) / 2);
    if (heartRate < m_lowHeartRate.toInt())
        m_lowHeartRate = h;
    else if (heartRate > m_highHeartRate.toInt())
        m_highHeartRate = h;
    if (spo2 < m_lowSpo2.toInt())
        m_lowSpo2 = s;
    else if (spo2 > m_highSpo2.toInt())
        m_highSpo2 = s;
    if (m_model) {
        m_model->heartRateLowest = m_lowHeartRate;
        m_model->heartRateAverage = m_avgHeartRate;
        m_model->heartRateHighest = m_highHeartRate;
        m_model->spo2Lowest = m_lowSpo2;
        m_model->spo2Average = m_avgSpo2;
        m_model->spo2Highest = m_highSpo2;
    }
}
