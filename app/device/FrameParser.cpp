#include "device/FrameParser.h"

#include "global/AppModel.h"
#include "global/Clock.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {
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

FrameParser::Connection &FrameParser::connectionFor(quint64 id)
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
    return *m_last;
}

void FrameParser::parseChunk(quint64 id, const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    Connection &c = connectionFor(id);
    // Callbacks of a taken frame may remove the connection: it is kept alive
    // until the chunk is done.
    const std::shared_ptr<Connection> keep = m_last;
    c.bytes.append(data, size);
    settle(id, c, false);
}

void FrameParser::lineQuiet(quint64 id)
{
    const auto it = m_connections.constFind(id);
    if (it == m_connections.cend())
        return;
    const std::shared_ptr<Connection> keep = *it;
    settle(id, *keep, true);
}

void FrameParser::removeConnection(quint64 connection)
{
    if (m_lastId == connection)
        m_last.reset();
    m_connections.remove(connection);
}

void FrameParser::settle(quint64 id, Connection &c, bool quiet)
{
    for (;;) {
        const auto *b = reinterpret_cast<const unsigned char *>(c.bytes.constData()) + c.at;
        const qsizetype available = c.bytes.size() - c.at;

        if (available < 2 || b[0] != StartByte1 || b[1] != StartByte2) {
            // No candidate: look for the next frame start. A last 0xEF may
            // begin one whose second byte is still to come.
            c.skipCandidate = false;
            const auto *end = b + available;
            const unsigned char *found = nullptr;
            for (const auto *p = b; p < end;) {
                const auto *first = static_cast<const unsigned char *>(std::memchr(p, StartByte1, size_t(end - p)));
                if (!first || first + 1 == end || first[1] == StartByte2) {
                    found = first;
                    break;
                }
                p = first + 1;
            }
            if (found && found + 1 < end) {
                c.at += found - b;
                continue;
            }
            c.at = found && !quiet ? c.bytes.size() - 1 : c.bytes.size();
            break;
        }

        // A candidate from `at`: its end is confirmed by the next frame start
        // right after it, or by a quiet line after exactly a frame's bytes.
        if (available < frameSize || (available == frameSize && !quiet))
            break;
        bool confirmed = false;
        if (available == frameSize) {
            confirmed = true;
        } else if (b[frameSize] == StartByte1) {
            if (available == frameSize + 1 && !quiet)
                break;
            confirmed = available > frameSize + 1 && b[frameSize + 1] == StartByte2;
        }
        if (!confirmed) {
            // No frame: search again from the byte after its start.
            ++c.at;
            continue;
        }
        std::array<unsigned char, frameSize> frame;
        std::memcpy(frame.data(), b, frameSize);
        c.at += frameSize;
        const bool skip = c.skipCandidate;
        c.skipCandidate = false;
        if (!skip && m_active && isValid(frame[heartRateOffset], frame[spo2Offset]))
            takeOver(id, frame.data());
    }
    // Drop what is settled; a candidate's bytes move to the front now and then.
    if (c.at == c.bytes.size()) {
        c.bytes.clear();
        c.at = 0;
    } else if (c.at >= frameSize) {
        c.bytes.remove(0, c.at);
        c.at = 0;
    }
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

    if (shouldUpload && upload && shouldUpload(Clock::now())) {
        QCoro::Task<> task;
        try {
            task = upload(m_latest);
        } catch (const std::exception &) {
            uploadFinished(id);
            return;
        }
        runUpload(QPointer<FrameParser>(this), id, std::move(task));
        return;
    }
    if (onupdateDeviceData)
        onupdateDeviceData(m_heartRateText);
}

QCoro::Task<> FrameParser::runUpload(QPointer<FrameParser> self, quint64 id, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &) {
        // Nothing is shown for a failure here.
    }
    if (self)
        self->uploadFinished(id);
}

void FrameParser::uploadFinished(quint64 id)
{
    // The connection waits for a new frame start: a frame already being
    // collected is skipped.
    const auto it = m_connections.constFind(id);
    if (it != m_connections.cend()) {
        Connection &c = **it;
        const qsizetype available = c.bytes.size() - c.at;
        c.skipCandidate = available >= 2 && quint8(c.bytes[c.at]) == StartByte1
            && quint8(c.bytes[c.at + 1]) == StartByte2;
    }
    if (m_active && onupdateDeviceData)
        onupdateDeviceData(m_heartRateText);
}

void FrameParser::updateRunningFigures(int heartRate, int spo2)
{
    const QString h = QString::number(heartRate);
    const QString s = QString::number(spo2);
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
