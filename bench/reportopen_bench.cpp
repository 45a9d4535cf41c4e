// Opening the report page: the page constructed at its size in a 1550 x 800
// window (the side menu takes 330 of the width), shown, and its first frame
// drawn (the whole page painted once, into an image as the screen would),
// against the in-process fake back end (which holds its answers back until
// the frame is drawn). Between runs the page's loads are let finish and the
// page is deleted. Besides the time on the clock, the
// processor time of the UI thread is given: on a machine that other work
// keeps busy it is the steadier figure.
//
//   taskset -c 0 env QT_QPA_PLATFORM=offscreen build/bin/reportopen_bench [RUNS]
//
// Goal: the first frame within 20 ms (median) on one core. The Journal tab
// is built when it is first shown; opening it is timed apart.

#include "tst_periodstatistics_support.h"

#include "pages/readingdesktop/report/ReportPage.h"
#include "pages/readingdesktop/report/ReportPageState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The processor time of the calling thread, in milliseconds.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Times
{
    std::vector<double> clock;
    std::vector<double> processor;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void print(const char *what, const Times &times)
{
    const auto [low, high] = std::minmax_element(times.clock.begin(), times.clock.end());
    std::printf("%s: median %.1f ms (UI thread %.1f ms), min %.1f ms, max %.1f ms\n", what, median(times.clock),
                median(times.processor), *low, *high);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const QSize size(1550 - 330, 800 - 64);

    PeriodTest::Session session;
    // The answers are held back until the frame is drawn: the fake back end
    // shares the core, and its work is not the page's.
    session.backend().setDelay("GET", "*", 300);
    Times firstFrame;
    Times journal;
    // One run more than asked: the first loads the chart library and warms
    // the caches, and is left out.
    for (int run = 0; run <= runs; ++run) {
        QImage frame(size, QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer timer;
        timer.start();
        double processor = threadMs();
        auto page = std::make_unique<ReportPage>();
        page->resize(size);
        page->show();
        page->render(&frame);
        const double opened = timer.nsecsElapsed() / 1e6;
        const double openedProcessor = threadMs() - processor;

        timer.restart();
        processor = threadMs();
        page->tabBar()->setCurrentIndex(1);
        page->render(&frame);
        const double journalOpened = timer.nsecsElapsed() / 1e6;
        const double journalProcessor = threadMs() - processor;

        if (!PeriodTest::waitFor([&] { return !page->state()->isLoading(); })) {
            std::fprintf(stderr, "the report page did not load\n");
            return 1;
        }
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (run > 0) {
            firstFrame.clock.push_back(opened);
            firstFrame.processor.push_back(openedProcessor);
            journal.clock.push_back(journalOpened);
            journal.processor.push_back(journalProcessor);
        }
    }
    std::printf("report page, %d runs\n", runs);
    print("constructed, shown and drawn once", firstFrame);
    print("Journal tab first shown and drawn", journal);
    return 0;
}
