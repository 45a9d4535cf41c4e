// Feeds arbitrary bytes, cut into chunks and quiet lines by the input
// itself, to the frame parser over two connections: it must never crash, and every reading it
// takes over lies inside the plausible ranges.

#include "device/FrameParser.h"
#include "global/AppModel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    AppModel model;
    FrameParser parser(&model);
    parser.onupdateDeviceData = [&](const QString &) {
        const FrameParser::Reading &r = parser.latest();
        if (!FrameParser::isValid(r.heartRate, r.spo2) || r.waveform1.size() != FrameParser::waveformSize
            || r.waveform2.size() != FrameParser::waveformSize || r.mnum != std::uint8_t(r.waveform1[0]))
            std::abort();
        const int low = parser.lowHeartRate().toInt();
        const int high = parser.highHeartRate().toInt();
        const int average = parser.avgHeartRate().toInt();
        if (low < FrameParser::minHeartRate || high > FrameParser::maxHeartRate || average < low || average > high)
            std::abort();
        const int lowSpo2 = parser.lowSpo2().toInt();
        const int highSpo2 = parser.highSpo2().toInt();
        const int averageSpo2 = parser.avgSpo2().toInt();
        if (lowSpo2 < FrameParser::minSpo2 || highSpo2 > FrameParser::maxSpo2 || averageSpo2 < lowSpo2
            || averageSpo2 > highSpo2)
            std::abort();
    };
    // The first byte of each piece gives the connection and the next chunk's
    // size (1..2017), or a quiet line (0x7F).
    std::size_t offset = 0;
    while (offset < size) {
        const std::uint8_t control = data[offset++];
        if ((control & 0x7F) == 0x7F) {
            parser.lineQuiet(control >> 7);
            continue;
        }
        const std::size_t length = std::min<std::size_t>(size - offset, std::size_t(control & 0x7F) * 16 + 1);
        parser.parseChunk(control >> 7, reinterpret_cast<const char *>(data + offset), qsizetype(length));
        offset += length;
    }
    return 0;
}
