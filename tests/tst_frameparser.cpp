// The frame parser: a frame is taken only once the next frame start or a
// quiet line confirms its end, so frames back to back or with pauses are all
// taken with their own bytes (a property test over random streams) while
// random bytes yield nothing; the range check, the running figures and the
// display texts, and the wait for a new frame start after an upload.

#include "FrameBuilder.h"

#include "device/FrameParser.h"
#include "global/AppModel.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtTest>

#include <random>

namespace {

QByteArray toBytes(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray frameBytes(int heartRate, int spo2, std::uint32_t seed = 7)
{
    FrameBuilder builder(seed);
    return toBytes(builder.next(heartRate, spo2, 0.0).bytes()); // no start pairs inside
}

struct Taken
{
    int heartRate;
    int spo2;
    int cnum;
    int fnum;
    int mnum;
    QByteArray waveform1;
    QByteArray waveform2;
    bool operator==(const Taken &) const = default;
};

// An empty chunk in a script stands for a quiet line.
const QByteArray Quiet;

// Records every reading that the parser takes over.
struct Recorder
{
    AppModel model;
    FrameParser parser{&model};
    QList<Taken> taken;

    // Feeds the chunks of connection 1; an empty one is a quiet line.
    void feed(const QList<QByteArray> &chunks)
    {
        for (const QByteArray &chunk : chunks) {
            if (chunk.isEmpty())
                parser.lineQuiet(1);
            else
                parser.parseChunk(1, chunk);
        }
    }

    Recorder()
    {
        parser.onupdateDeviceData = [this](const QString &heartRateText) {
            const FrameParser::Reading &r = parser.latest();
            QCOMPARE(heartRateText, QString::number(r.heartRate));
            taken.append({r.heartRate, r.spo2, r.cnum, r.fnum, r.mnum, r.waveform1, r.waveform2});
        };
    }
};

Taken expected(const FrameBuilder::Frame &frame)
{
    return {frame.heartRate,
            frame.spo2,
            frame.cnum,
            frame.fnum,
            frame.waveform1[0],
            QByteArray(reinterpret_cast<const char *>(frame.waveform1.data()), 800),
            QByteArray(reinterpret_cast<const char *>(frame.waveform2.data()), 800)};
}

// An upload that ends when the test says so.
class PendingUpload : public QObject
{
    Q_OBJECT
public:
    int started = 0;
    QCoro::Task<> wait() { co_await qCoro(this, &PendingUpload::finish); }
signals:
    void finish();
};

} // namespace

class FrameParserTest : public QObject
{
    Q_OBJECT
private slots:
    void everyFrameTakenOnceWithItsOwnValues_data()
    {
        QTest::addColumn<std::uint32_t>("seed");
        QTest::addColumn<bool>("backToBack");
        QTest::addColumn<int>("maxChunk");
        QTest::addColumn<double>("pairChance");
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            for (const bool backToBack : {false, true}) {
                for (const int maxChunk : {3, 64, 1700, 9000}) {
                    const QByteArray name = QStringLiteral("seed %1 %2 chunks<=%3")
                                                .arg(seed)
                                                .arg(backToBack ? "back-to-back" : "gapped")
                                                .arg(maxChunk)
                                                .toLatin1();
                    QTest::newRow(name.constData()) << seed << backToBack << maxChunk << 0.01;
                }
            }
        }
    }

    // Random valid and invalid frames whose waveforms hold many 0xEF 0x01
    // pairs, back to back or with pauses (a quiet line) between them, cut
    // into random chunks: each valid frame is taken over exactly once, in
    // order, with its own bytes; nothing else.
    void everyFrameTakenOnceWithItsOwnValues()
    {
        QFETCH(std::uint32_t, seed);
        QFETCH(bool, backToBack);
        QFETCH(int, maxChunk);
        QFETCH(double, pairChance);

        FrameBuilder builder(seed);
        std::mt19937 random(seed * 7919u);
        std::uniform_int_distribution<int> anyByte(0, 255);
        std::uniform_int_distribution<int> heartRates(30, 180);
        std::uniform_int_distribution<int> spo2s(70, 100);
        // Back to back the chunks run across frames; a pause ends a frame's
        // last chunk and comes as a quiet line. The device stops at the end.
        QList<QByteArray> pieces;
        QByteArray stream;
        const auto cut = [&] {
            for (qsizetype offset = 0; offset < stream.size();) {
                const qsizetype size = std::min<qsizetype>(stream.size() - offset, 1 + random() % maxChunk);
                pieces.append(stream.mid(offset, size));
                offset += size;
            }
            pieces.append(Quiet);
            stream.clear();
        };
        QList<Taken> wanted;
        for (int i = 0; i < 150; ++i) {
            const bool invalid = random() % 5 == 0;
            int heartRate = heartRates(random);
            int spo2 = spo2s(random);
            if (invalid) {
                do {
                    heartRate = anyByte(random);
                    spo2 = anyByte(random);
                } while (FrameParser::isValid(heartRate, spo2));
            }
            const FrameBuilder::Frame frame = builder.next(heartRate, spo2, pairChance);
            stream += toBytes(frame.bytes());
            if (!invalid)
                wanted.append(expected(frame));
            if (!backToBack)
                cut();
        }
        cut();

        Recorder recorder;
        recorder.feed(pieces);
        QCOMPARE(recorder.taken.size(), wanted.size());
        for (qsizetype i = 0; i < wanted.size(); ++i)
            QVERIFY2(recorder.taken[i] == wanted[i], qPrintable(QStringLiteral("frame %1 differs").arg(i)));
    }

    // Two connections interleaved chunk by chunk: each assembles its own frames.
    void connectionsAssembleTheirOwnFrames()
    {
        FrameBuilder builder(3);
        const auto a = builder.next(61, 95, 0.01);
        const auto b = builder.next(99, 88, 0.01);
        const QByteArray first = toBytes(a.bytes());
        const QByteArray second = toBytes(b.bytes());
        Recorder recorder;
        for (qsizetype offset = 0; offset < FrameParser::frameSize; offset += 100) {
            recorder.parser.parseChunk(1, first.mid(offset, 100));
            recorder.parser.parseChunk(2, second.mid(offset, 100));
        }
        QVERIFY(recorder.taken.isEmpty()); // no end confirmed yet
        recorder.parser.lineQuiet(2);
        recorder.parser.lineQuiet(1);
        QCOMPARE(recorder.taken, (QList<Taken>{expected(b), expected(a)}));
    }

    void chunkBoundaries_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks"); // an empty chunk: a quiet line
        QTest::addColumn<QList<int>>("heartRates");
        const QByteArray f1 = frameBytes(72, 97, 1);
        const QByteArray f2 = frameBytes(80, 96, 2);
        const QByteArray noise("\x10\x20\xEF\x30", 4);
        QTest::newRow("start split after 0xEF") << QList<QByteArray>{QByteArray("\x10\xEF", 2), f1.mid(1), Quiet}
                                                << QList<int>{72};
        QTest::newRow("0xEF last with no 0x01 next")
            << QList<QByteArray>{QByteArray("\xEF", 1), QByteArray("\x02") + f1, Quiet} << QList<int>{72};
        QTest::newRow("0xEF 0xEF 0x01") << QList<QByteArray>{QByteArray("\xEF\xEF", 2), f1.mid(1), Quiet}
                                        << QList<int>{72};
        QTest::newRow("frame and the next start in one chunk")
            << QList<QByteArray>{f1 + f2.left(500), f2.mid(500), Quiet} << QList<int>{72, 80};
        QTest::newRow("tail of a frame and the next one")
            << QList<QByteArray>{f1.left(1000), f1.mid(1000) + f2, Quiet} << QList<int>{72, 80};
        QTest::newRow("one byte at a time") << [&] {
            QList<QByteArray> bytes;
            for (char c : f1 + f2)
                bytes.append(QByteArray(1, c));
            bytes.append(Quiet);
            return bytes;
        }() << QList<int>{72, 80};
        QTest::newRow("starting mid-frame: its tail is no frame")
            << QList<QByteArray>{f1.mid(700), f2, Quiet} << QList<int>{80};

        // Where a frame ends must be confirmed.
        QTest::newRow("frame alone, nothing after it yet") << QList<QByteArray>{f1} << QList<int>{};
        QTest::newRow("frame, then a quiet line") << QList<QByteArray>{f1, Quiet} << QList<int>{72};
        QTest::newRow("the next start split over two chunks")
            << QList<QByteArray>{f1 + f2.left(1), f2.mid(1, 1), f2.mid(2)} << QList<int>{72};
        QTest::newRow("quiet line in the middle of a frame")
            << QList<QByteArray>{f1.left(900), Quiet, f1.mid(900), Quiet} << QList<int>{72};
        QTest::newRow("frame followed by other bytes") << QList<QByteArray>{f1 + noise, Quiet} << QList<int>{};
        QTest::newRow("frame followed by a lone 0xEF") << QList<QByteArray>{f1 + QByteArray("\xEF", 1), Quiet}
                                                       << QList<int>{};
        QTest::newRow("a byte too many, then frames") << QList<QByteArray>{f1 + noise.left(1) + f2, f1, Quiet}
                                                      << QList<int>{80, 72};
        QTest::newRow("a byte missing") << QList<QByteArray>{f1.left(800) + f1.mid(801) + f2, Quiet} << QList<int>{80};
        // A start in noise whose window reaches into a real frame: the real
        // frame's start is found again inside it.
        QTest::newRow("false start in the noise before a frame")
            << QList<QByteArray>{QByteArray("\x05\xEF\x01\x48\x61", 5) + noise + f1 + f2, Quiet}
            << QList<int>{72, 80};
        QTest::newRow("false start, then a pause, then frames")
            << QList<QByteArray>{QByteArray("\xEF\x01\x48\x61", 4), Quiet, f1, Quiet, f2, Quiet}
            << QList<int>{72, 80};
    }

    void chunkBoundaries()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<int>, heartRates);
        Recorder recorder;
        recorder.feed(chunks);
        QList<int> got;
        for (const Taken &t : recorder.taken)
            got.append(t.heartRate);
        QCOMPARE(got, heartRates);
    }

    // Random bytes (another device's stream, noise) give no reading, also
    // with pauses now and then; the old rule took one in about every
    // megabyte.
    void randomStreamYieldsNoReading_data()
    {
        QTest::addColumn<std::uint32_t>("seed");
        for (std::uint32_t seed : {11u, 12u, 13u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void randomStreamYieldsNoReading()
    {
        QFETCH(std::uint32_t, seed);
        std::mt19937 random(seed);
        Recorder recorder;
        QByteArray chunk;
        qsizetype total = 0;
        while (total < 6'000'000) {
            chunk.resize(1 + random() % 4096);
            for (char &byte : chunk)
                byte = char(random());
            recorder.parser.parseChunk(1, chunk);
            if (random() % 16 == 0)
                recorder.parser.lineQuiet(1);
            total += chunk.size();
        }
        recorder.parser.lineQuiet(1);
        QCOMPARE(recorder.taken.size(), 0);
        QVERIFY(recorder.model.liveHeartRate.isEmpty());

        // The device comes back: its frames are found at once.
        recorder.feed({frameBytes(64, 95), frameBytes(65, 96), Quiet});
        QCOMPARE(recorder.taken.size(), 2);
        QCOMPARE(recorder.model.heartRateLowest, QStringLiteral("64"));
    }

    void ranges_data()
    {
        QTest::addColumn<int>("heartRate");
        QTest::addColumn<int>("spo2");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("hr 29") << 29 << 97 << false;
        QTest::newRow("hr 30") << 30 << 97 << true;
        QTest::newRow("hr 180") << 180 << 97 << true;
        QTest::newRow("hr 181") << 181 << 97 << false;
        QTest::newRow("spo2 69") << 72 << 69 << false;
        QTest::newRow("spo2 70") << 72 << 70 << true;
        QTest::newRow("spo2 100") << 72 << 100 << true;
        QTest::newRow("spo2 101") << 72 << 101 << false;
        QTest::newRow("zeros") << 0 << 0 << false;
        QTest::newRow("0xFF") << 255 << 255 << false;
    }

    // A rejected frame changes nothing, and the next frame is found again.
    void ranges()
    {
        QFETCH(int, heartRate);
        QFETCH(int, spo2);
        QFETCH(bool, accepted);
        Recorder recorder;
        recorder.feed({frameBytes(heartRate, spo2), Quiet});
        QCOMPARE(recorder.taken.size(), accepted ? 1 : 0);
        QCOMPARE(recorder.model.liveHeartRate, accepted ? QString::number(heartRate) : QString());
        QCOMPARE(recorder.parser.lowHeartRate(), accepted ? QString::number(heartRate) : QString());
        QCOMPARE(recorder.model.heartRateUpdatedText, accepted ? QStringLiteral("Just Now") : QString());
        recorder.feed({frameBytes(72, 97), Quiet});
        QCOMPARE(recorder.taken.size(), accepted ? 2 : 1);
        QCOMPARE(recorder.model.liveHeartRate, QStringLiteral("72"));
    }

    void runningFigures()
    {
        struct Step
        {
            int h, s;
            const char *live[2];
            const char *hr[3]; // lowest, average, highest
            const char *sp[3];
        };
        const Step steps[] = {
            {72, 97, {"72", "97"}, {"72", "72", "72"}, {"97", "97", "97"}},
            {75, 97, {"75", "97"}, {"72", "74", "75"}, {"97", "97", "97"}},
            {60, 90, {"60", "90"}, {"60", "67", "75"}, {"90", "94", "97"}},
            {181, 50, {"60", "90"}, {"60", "67", "75"}, {"90", "94", "97"}}, // rejected
            {180, 100, {"180", "100"}, {"60", "124", "180"}, {"90", "97", "100"}},
        };
        Recorder recorder;
        const AppModel &m = recorder.model;
        const FrameParser &p = recorder.parser;
        for (const Step &step : steps) {
            recorder.parser.parseChunk(9, frameBytes(step.h, step.s));
            recorder.parser.lineQuiet(9);
            QCOMPARE(m.liveHeartRate, QString::fromLatin1(step.live[0]));
            QCOMPARE(m.liveSpo2, QString::fromLatin1(step.live[1]));
            QCOMPARE((QStringList{m.heartRateLowest, m.heartRateAverage, m.heartRateHighest}),
                     (QStringList{step.hr[0], step.hr[1], step.hr[2]}));
            QCOMPARE((QStringList{p.lowHeartRate(), p.avgHeartRate(), p.highHeartRate()}),
                     (QStringList{step.hr[0], step.hr[1], step.hr[2]}));
            QCOMPARE((QStringList{m.spo2Lowest, m.spo2Average, m.spo2Highest}),
                     (QStringList{step.sp[0], step.sp[1], step.sp[2]}));
            QCOMPARE((QStringList{p.lowSpo2(), p.avgSpo2(), p.highSpo2()}),
                     (QStringList{step.sp[0], step.sp[1], step.sp[2]}));
            QCOMPARE(m.spo2UpdatedText, QStringLiteral("Just Now"));
        }
        QVERIFY(m.topSedentary.isEmpty());
    }

    // The upload decision is asked once per valid frame; while an upload
    // runs other frames go on; when it ends the connection waits for a new
    // frame start, so the frame being collected is skipped whole.
    void uploadThenWaitForANewStart()
    {
        FrameBuilder builder(5);
        const auto a = builder.next(70, 95, 0.02);
        const auto b = builder.next(71, 96, 0.02);
        const auto c = builder.next(72, 97, 0.02);
        const QByteArray fa = toBytes(a.bytes());
        const QByteArray fb = toBytes(b.bytes());
        const QByteArray fc = toBytes(c.bytes());

        Recorder recorder;
        PendingUpload pending;
        QList<int> uploaded;
        int decisions = 0;
        recorder.parser.shouldUpload = [&](const QDateTime &) { return ++decisions == 1; };
        recorder.parser.upload = [&](const FrameParser::Reading &reading) {
            uploaded.append(reading.heartRate);
            return pending.wait();
        };

        recorder.parser.parseChunk(1, fa + fb.left(600));
        QCOMPARE(uploaded, QList<int>{70});
        QVERIFY(recorder.taken.isEmpty()); // the live view hears of it after the upload
        QCOMPARE(recorder.model.liveHeartRate, QStringLiteral("70"));
        emit pending.finish();
        QTRY_COMPARE(recorder.taken.size(), 1);
        recorder.feed({fb.mid(600) + fc, Quiet});
        QCOMPARE(recorder.taken.size(), 2);
        QCOMPARE(recorder.taken.last(), expected(c)); // b was skipped
        QCOMPARE(decisions, 2);
    }

    void inactiveParserTakesNothing()
    {
        Recorder recorder;
        int decisions = 0;
        recorder.parser.shouldUpload = [&](const QDateTime &) { return ++decisions > 0; };
        recorder.parser.upload = [](const FrameParser::Reading &) -> QCoro::Task<> { co_return; };
        recorder.parser.setActive(false);
        recorder.feed({frameBytes(72, 97), Quiet});
        QVERIFY(recorder.taken.isEmpty());
        QVERIFY(recorder.model.liveHeartRate.isEmpty());
        QCOMPARE(decisions, 0);
    }
};

QTEST_GUILESS_MAIN(FrameParserTest)
#include "tst_frameparser.moc"
