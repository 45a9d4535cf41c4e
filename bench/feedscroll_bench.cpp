// Scrolling the community feed: a feed list of posts, about a third with
// pictures (served by the fake back end over loopback HTTP, in several
// shapes), scrolled step by step.
//
//   QT_QPA_PLATFORM=offscreen build/bin/feedscroll_bench [--benchmark_filter=...]
//
// - ScrollStep/<posts>: one wheel-sized scroll step (120 pixels) and the
//   frame it brings, from the top of the list to its end and again: cards
//   coming into view are built, the list is laid out and the visible part
//   painted (into the offscreen window's backing store, as on a screen),
//   and then the work the
//   program's event loop does before the next frame: the posted events run,
//   the deferred deletes of the cards that scrolled away among them. All of
//   it counts in the step. The goal is under 8 ms per step on average (120
//   frames per second) on one core, a figure that does not grow with the
//   number of posts, and no step over 16 ms (a frame at 60 per second).
// - LongPost/<bytes>: the same steps through a feed with one post whose
//   text has that many characters (the server sends any length): from well
//   above that post into it and on, again and again, so that its card is
//   built anew on every pass. The goal is the same 8 ms per step.
// - ColdScroll/<posts>, ColdLongPost/<bytes>: run first and once, the first
//   pass through a feed as a user's first scroll makes it, nothing cached
//   (the other benchmarks warm the pictures before timing): every step and
//   every turn of the event loop between frames (pictures arriving, being
//   decoded or handed over) timed, the slowest as "cold slowest step".
// - The counters after the run: the slowest step (the worst case beside
//   the mean that Google Benchmark reports; in wall-clock time and in this
//   thread's processor time, which a busy machine does not stretch), the
//   cards kept built at
//   the end, the bytes of decoded pictures in memory, which the picture
//   cache bounds (64 MiB) whatever the number of posts scrolled past, and
//   the process's resident memory.

#include "FakeBackend.h"

#include "global/AppFonts.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/FeedCard.h"
#include "widgets/AppStyle.h"
#include "widgets/NetworkImageLoader.h"
#include "widgets/RefreshLoadList.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kStep = 120;
// The long post's place in its feed, and how far above it each pass starts
// (beyond the list's cache extent, so its card is built anew every pass).
constexpr int kLongFeedPosts = 60;
constexpr int kLongIndex = 30;
constexpr int kLongLeadIn = 1500;
constexpr int kLongPassSteps = 40;

QString wordsText(int words)
{
    QString text;
    for (int i = 0; i < words; ++i)
        text += QStringLiteral("breathing ");
    return text;
}

// A text of `characters` characters: words and, now and then, a new
// paragraph, as a long post from a user reads.
QString longText(int characters)
{
    static const QString sentence =
        QStringLiteral("Pursed-lip breathing helped me more than I expected after the third week of rehab. ");
    QString text;
    text.reserve(characters + sentence.size());
    int sentences = 0;
    while (text.size() < characters) {
        text += sentence;
        if (++sentences % 40 == 0)
            text += u'\n';
    }
    text.truncate(characters);
    return text;
}

std::vector<ExploreCommunityList> makePosts(int count, int longIndex = -1, int longCharacters = 0)
{
    // The seeded pictures: landscape, portrait and square ones.
    static const char *pictures[] = {"post_1.png", "post_5.png", "post_6.png", "post_13.png", "post_16.png",
                                     "post_20.png", "post_24.png", "post_27.png", "post_32.png", "post_41.jpg"};
    std::vector<ExploreCommunityList> posts;
    for (int i = 0; i < count; ++i) {
        ExploreCommunityList post;
        post.community_con_id = i + 1;
        post.tag_name = QStringLiteral("COPD");
        post.community_con_title = QStringLiteral("Conversation number %1").arg(i + 1);
        post.community_con_content = i == longIndex ? longText(longCharacters) : wordsText(12 + (i * 7) % 60);
        post.community_con_date = QStringLiteral("2024-03-05T14:07:00");
        post.countComment = i % 9;
        post.community_con_img_post = i % 3 == 0 && i != longIndex ? QString::fromLatin1(pictures[(i / 3) % 10])
                                                                    : QString();
        posts.push_back(post);
    }
    return posts;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024) : 0;
}

struct Feed
{
    std::unique_ptr<FakeBackend> backend = std::make_unique<FakeBackend>();
    std::vector<ExploreCommunityList> posts;
    std::unique_ptr<ExplorCommunityPageState> state;
    std::unique_ptr<RefreshLoadList> list;
    double slowestMs = 0;
    double slowestCpuMs = 0;

    explicit Feed(std::vector<ExploreCommunityList> feedPosts)
        : posts(std::move(feedPosts))
    {
        backend->start();
        qputenv("ULVO_SERVER_SCHEME", "http");
        qputenv("ULVO_SERVER_HOST", "127.0.0.1");
        qputenv("ULVO_API_PORT", QByteArray::number(backend->port()));
        state = std::make_unique<ExplorCommunityPageState>();
        list = std::make_unique<RefreshLoadList>();
        list->resize(1250, 740);
        list->setBuilder([this](int index) { return new FeedCard(state.get(), posts[std::size_t(index)]); });
        list->resetItems(int(posts.size()));
        list->show();
    }

    ~Feed()
    {
        list.reset();
        betweenFrames();
    }

    int maximum() const { return list->verticalScrollBar()->maximum(); }

    // One step and its frame: the list paints itself into its window's
    // backing store, as the program's event loop has it do (once: painting
    // it into an image of our own as well would draw every frame twice).
    void step(int offset)
    {
        list->setOffset(offset);
        list->layoutNow();
        list->repaint();
    }

    // A step as the benchmark times it, the work between it and the next
    // frame included, remembering the slowest.
    void timedStep(int offset)
    {
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuMs();
        step(offset);
        betweenFrames();
        slowestMs = std::max(slowestMs, double(clock.nsecsElapsed()) / 1e6);
        slowestCpuMs = std::max(slowestCpuMs, threadCpuMs() - cpuBefore);
    }

    // The processor time of this thread: what a step cost whatever else the
    // machine ran meanwhile (the wall-clock figure counts that too).
    static double threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    // What the program's event loop does between two frames: the posted
    // events run (pictures that arrived are drawn in their own frame), and
    // so do the deferred deletes of the cards that scrolled away.
    static void betweenFrames()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Lets the pictures of what is shown arrive: the events run until no
    // picture is on its way (a short while at least, for the loads a
    // posted event starts; at most 5 s).
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } while (clock.elapsed() < 5000
                 && (clock.elapsed() < 30 || NetworkImageLoader::instance().pendingCount() > 0));
    }

    // A cold pass, as a user's first scroll: nothing decoded or measured
    // yet, the pictures fetched and decoded as the steps reach them. Each
    // step is timed with the work between it and the next frame, and so is
    // each turn of the event loop while the frame's time runs out (the
    // answers that came meanwhile, their pictures handed over and drawn):
    // whatever the UI thread does in one go counts as one step. The slowest
    // of them is what a user feels.
    void coldPass(benchmark::State &bench, int from, int to)
    {
        // Where the pass starts is shown first (the page's opening, which
        // another benchmark measures).
        step(from);
        betweenFrames();
        slowestMs = 0;
        slowestCpuMs = 0;
        int steps = 0;
        for (int offset = from + kStep; offset <= std::min(to, maximum()); offset += kStep) {
            timedStep(offset);
            ++steps;
            idleFrame();
        }
        // The pictures still on their way arrive after the last step.
        QElapsedTimer clock;
        clock.start();
        while (NetworkImageLoader::instance().pendingCount() > 0 && clock.elapsed() < 5000)
            idleFrame();
        bench.counters["cold steps"] = steps;
        bench.counters["cold slowest step ms"] = slowestMs;
        bench.counters["cold slowest step CPU ms"] = slowestCpuMs;
    }

    // The rest of a frame at 60 per second after a step: the event loop's
    // turns, each timed as a step, until 16 ms have passed.
    void idleFrame()
    {
        QElapsedTimer frame;
        frame.start();
        while (frame.elapsed() < 16) {
            QElapsedTimer clock;
            clock.start();
            const double cpuBefore = threadCpuMs();
            betweenFrames();
            slowestMs = std::max(slowestMs, double(clock.nsecsElapsed()) / 1e6);
            slowestCpuMs = std::max(slowestCpuMs, threadCpuMs() - cpuBefore);
            usleep(1000);
        }
    }

    // A first pass fetches the picture sizes and the pictures.
    void warmUp(int from, int to)
    {
        for (int offset = from; offset <= std::min(to, maximum()); offset += kStep * 8) {
            step(offset);
            settle();
        }
    }

    // Steps from `from` to `to` and again from `from`, one per iteration.
    void run(benchmark::State &bench, int from, int to)
    {
        step(from);
        betweenFrames();
        slowestMs = 0;
        slowestCpuMs = 0;
        int offset = from;
        for (auto _ : bench) {
            offset += kStep;
            if (offset > std::min(to, maximum())) {
                bench.PauseTiming();
                offset = from;
                step(offset);
                betweenFrames();
                bench.ResumeTiming();
                offset += kStep;
            }
            timedStep(offset);
        }
        bench.counters["slowest step ms"] = slowestMs;
        bench.counters["slowest step CPU ms"] = slowestCpuMs;
        bench.counters["built cards"] = list->builtCount();
        bench.counters["picture MiB"] = double(NetworkImageLoader::instance().cachedBytes()) / (1024 * 1024);
        bench.counters["content height"] = list->contentHeight();
        bench.counters["resident MiB"] = residentMiB();
    }
};

// The first scroll through a feed of 500 posts, cold (run once, first: the
// program's caches, its fonts' included, are as a user's first scroll finds
// them; the picture cache is emptied in case another pass ran before).
void ColdScroll(benchmark::State &bench)
{
    NetworkImageLoader::instance().clear();
    Feed feed(makePosts(int(bench.range(0))));
    for (auto _ : bench)
        feed.coldPass(bench, 0, feed.maximum());
}
BENCHMARK(ColdScroll)->ArgName("posts")->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first pass into and past the long post, whose card is built for the
// first time.
void ColdLongPost(benchmark::State &bench)
{
    NetworkImageLoader::instance().clear();
    Feed feed(makePosts(kLongFeedPosts, kLongIndex, int(bench.range(0))));
    const int to = feed.list->itemRect(kLongIndex).top() + kLongPassSteps / 2 * kStep;
    for (auto _ : bench)
        feed.coldPass(bench, std::max(0, feed.list->itemRect(kLongIndex).top() - kLongLeadIn), to);
}
BENCHMARK(ColdLongPost)->ArgName("bytes")->Arg(1024 * 1024)->Iterations(1)->Unit(benchmark::kMillisecond);

void ScrollStep(benchmark::State &bench)
{
    Feed feed(makePosts(int(bench.range(0))));
    feed.warmUp(0, feed.maximum());
    feed.run(bench, 0, feed.maximum());
}
BENCHMARK(ScrollStep)->ArgName("posts")->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3);

void LongPost(benchmark::State &bench)
{
    Feed feed(makePosts(kLongFeedPosts, kLongIndex, int(bench.range(0))));
    // Where the long post stands (the posts above it measured on the way).
    feed.warmUp(0, feed.list->itemRect(kLongIndex).top());
    feed.step(feed.list->itemRect(kLongIndex).top());
    feed.betweenFrames();
    const int from = std::max(0, feed.list->itemRect(kLongIndex).top() - kLongLeadIn);
    feed.run(bench, from, from + kLongPassSteps * kStep);
}
BENCHMARK(LongPost)->ArgName("bytes")->Arg(200 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    QApplication app(argc, argv);
    // The program's faces and style, as its start-up installs them.
    AppFonts::install();
    AppStyle::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
