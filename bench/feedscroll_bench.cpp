// Scrolling the community feed: a feed list of 500 posts, about a third with
// pictures (served by the fake back end over loopback HTTP, in several
// shapes), scrolled step by step from top to bottom.
//
//   QT_QPA_PLATFORM=offscreen build/bin/feedscroll_bench [--benchmark_filter=...]
//
// - ScrollStep: one wheel-sized scroll step (120 pixels) and the frame it
//   brings: cards coming into view are built, the list is laid out and the
//   visible part painted (into an image, as the screen would). The goal is
//   under 8 ms per step (120 frames per second) on one core.
// - The counters after a whole pass: the cards kept built at the end, and
//   the bytes of decoded pictures in memory, which the picture cache bounds
//   (64 MiB) whatever the number of posts scrolled past.

#include "FakeBackend.h"

#include "global/AppFonts.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/FeedCard.h"
#include "widgets/NetworkImageLoader.h"
#include "widgets/RefreshLoadList.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>

namespace {

constexpr int kPosts = 500;
constexpr int kStep = 120;

std::vector<ExploreCommunityList> makePosts()
{
    // The seeded pictures: landscape, portrait and square ones.
    static const char *pictures[] = {"post_1.png", "post_5.png", "post_6.png", "post_13.png", "post_16.png",
                                     "post_20.png", "post_24.png", "post_27.png", "post_32.png", "post_41.jpg"};
    std::vector<ExploreCommunityList> posts;
    for (int i = 0; i < kPosts; ++i) {
        ExploreCommunityList post;
        post.community_con_id = i + 1;
        post.tag_name = QStringLiteral("COPD");
        post.community_con_title = QStringLiteral("Conversation number %1").arg(i + 1);
        QString text;
        for (int words = 0; words < 12 + (i * 7) % 60; ++words)
            text += QStringLiteral("breathing ");
        post.community_con_content = text;
        post.community_con_date = QStringLiteral("2024-03-05T14:07:00");
        post.countComment = i % 9;
        post.community_con_img_post = i % 3 == 0 ? QString::fromLatin1(pictures[(i / 3) % 10]) : QString();
        posts.push_back(post);
    }
    return posts;
}

struct Feed
{
    std::unique_ptr<FakeBackend> backend = std::make_unique<FakeBackend>();
    std::vector<ExploreCommunityList> posts = makePosts();
    std::unique_ptr<ExplorCommunityPageState> state;
    std::unique_ptr<RefreshLoadList> list;
    QImage frame;

    Feed()
    {
        backend->start();
        qputenv("ULVO_SERVER_SCHEME", "http");
        qputenv("ULVO_SERVER_HOST", "127.0.0.1");
        qputenv("ULVO_API_PORT", QByteArray::number(backend->port()));
        state = std::make_unique<ExplorCommunityPageState>();
        list = std::make_unique<RefreshLoadList>();
        list->resize(1250, 740);
        list->setBuilder([this](int index) { return new FeedCard(state.get(), posts[std::size_t(index)]); });
        list->resetItems(kPosts);
        list->show();
        frame = QImage(list->size() * list->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(list->devicePixelRatio());
    }

    // One step and its frame.
    void step(int offset)
    {
        list->setOffset(offset);
        list->layoutNow();
        QPainter painter(&frame);
        list->render(&painter);
    }

    // Lets the pictures of what is shown arrive.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300 || (NetworkImageLoader::instance().pendingCount() > 0 && clock.elapsed() < 5000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

void ScrollStep(benchmark::State &bench)
{
    Feed feed;
    // A first pass fetches the picture sizes and the pictures.
    for (int offset = 0; offset <= feed.list->verticalScrollBar()->maximum(); offset += kStep * 8) {
        feed.step(offset);
        feed.settle();
    }
    feed.step(0);
    int offset = 0;
    for (auto _ : bench) {
        offset += kStep;
        if (offset > feed.list->verticalScrollBar()->maximum()) {
            bench.PauseTiming();
            offset = 0;
            feed.step(0);
            QCoreApplication::processEvents();
            bench.ResumeTiming();
        }
        feed.step(offset);
        bench.PauseTiming();
        // Pictures that arrived meanwhile are drawn in their own frame.
        QCoreApplication::processEvents();
        bench.ResumeTiming();
    }
    bench.counters["built cards"] = feed.list->builtCount();
    bench.counters["picture MiB"] = double(NetworkImageLoader::instance().cachedBytes()) / (1024 * 1024);
    bench.counters["content height"] = feed.list->contentHeight();
}
BENCHMARK(ScrollStep)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    QApplication app(argc, argv);
    AppFonts::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
