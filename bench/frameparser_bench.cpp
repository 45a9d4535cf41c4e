// Frame parser throughput: a long stream of frames back to back (waveforms
// with 0xEF 0x01 pairs) cut into random chunks, as bytes per second and time
// per frame.
//
//   build/bin/frameparser_bench [--benchmark_filter=...]

#include "FrameBuilder.h"

#include "device/FrameParser.h"
#include "global/AppModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QByteArray>
#include <QList>

#include <random>

namespace {

struct Stream
{
    QByteArray bytes;
    QList<qsizetype> chunkSizes;
    int frames = 0;
};

Stream makeStream(int frames, int maxChunk)
{
    FrameBuilder builder(42);
    std::mt19937 random(7);
    Stream stream;
    stream.frames = frames;
    for (int i = 0; i < frames; ++i) {
        const std::vector<std::uint8_t> frame = builder.next(40 + int(random() % 120), 80 + int(random() % 20), 0.005).bytes();
        stream.bytes.append(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
    }
    for (qsizetype offset = 0; offset < stream.bytes.size();) {
        const qsizetype size = std::min<qsizetype>(stream.bytes.size() - offset, 1 + random() % maxChunk);
        stream.chunkSizes.append(size);
        offset += size;
    }
    return stream;
}

void parseStream(benchmark::State &state)
{
    const Stream stream = makeStream(4000, int(state.range(0)));
    AppModel model;
    FrameParser parser(&model);
    long taken = 0;
    parser.onupdateDeviceData = [&](const QString &) { ++taken; };
    for (auto _ : state) {
        const char *data = stream.bytes.constData();
        for (qsizetype size : stream.chunkSizes) {
            parser.parseChunk(1, data, size);
            data += size;
        }
        parser.lineQuiet(1); // the last frame
    }
    benchmark::DoNotOptimize(taken);
    state.SetBytesProcessed(state.iterations() * stream.bytes.size());
    state.SetItemsProcessed(state.iterations() * stream.frames);
    // Seconds per frame, printed with an SI suffix ("850n" is 850 ns).
    state.counters["time_per_frame"] = benchmark::Counter(double(state.iterations()) * stream.frames,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// Largest chunk size: a slow port (small chunks) to a buffer full of frames.
// With repetitions, the slowest repetition beside their mean and median.
double slowestOf(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}
BENCHMARK(parseStream)->Arg(64)->Arg(512)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", slowestOf);

BENCHMARK_MAIN();
