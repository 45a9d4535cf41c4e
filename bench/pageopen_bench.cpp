// Opening a page: every page that the side menu opens (the page router's
// entries of all four sections) is constructed, put into the content area of
// a shown main window (1550 x 800, beside a strip as wide as the side menu,
// as the home screen's page stack holds it) and drawn once; the time runs
// from the construction to the end of the first frame that draws it. The
// pages take turns, RUNS times each, and the median, the fastest, the
// slowest and the first opening are printed per page, in wall-clock time and
// in the processor time of the UI thread (which a busy machine does not
// stretch).
//
//   taskset -c 0 env QT_QPA_PLATFORM=offscreen build/bin/pageopen_bench [RUNS] [PAGE...]
//
// RUNS defaults to 20; PAGE names limit the run to those pages (menu texts,
// for instance "Heart Rate"). Goal: every page at most 20 ms to its first
// frame (median), and its first opening (which pays for what the page is the
// first to use) under 50 ms.
//
// The pages start their loads as in the program; the back end they reach
// takes every request and never answers (a listening port that accepts
// nothing), so what is measured is the opening alone, not answers that
// happen to arrive meanwhile. A signed-in session of a user who sees every
// section is kept in in-memory stores.

#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"

#include "global/AppFonts.h"
#include "global/LocalStorageService.h"
#include "pages/PageRouter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHostAddress>
#include <QTcpServer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

const QSize kWindow(1550, 800);
constexpr int kSideMenuWidth = 330;

// Notes the first paint of a page: of the page or of any widget in it (a
// widget covered by its children gets no paint event of its own).
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *page)
        : m_page(page)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaint() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == m_page || m_page->isAncestorOf(widget))
                painted = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_page;
};

struct MenuPage
{
    QString title;
    PageKind kind;
    std::vector<double> times;
    std::vector<double> cpuTimes;
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Opening
{
    double ms = -1; // negative when the page drew nothing
    double cpuMs = 0;
};

// One opening into the content area, in milliseconds.
Opening openOnce(PageKind kind, QWidget *contentArea)
{
    const double cpuBefore = threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QWidget> page(PageRouter::createPage(kind));
    bool painted = false;
    {
        FirstPaint watch(page.get());
        page->setParent(contentArea);
        page->setGeometry(contentArea->rect());
        page->show();
        while (!watch.painted && clock.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        painted = watch.painted;
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    const double cpuMs = threadCpuMs() - cpuBefore;
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return {painted ? ms : -1, cpuMs};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The pages write their loads and lifecycle to the debug output.
    qputenv("QT_LOGGING_RULES", "default.debug=false");

    // A back end that takes every request and never answers.
    QTcpServer silent;
    if (!silent.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "no loopback port to listen on\n");
        return 1;
    }
    silent.pauseAccepting();
    const QByteArray port = QByteArray::number(silent.serverPort());
    const QByteArray root = "http://127.0.0.1:" + port + "/";
    qputenv("ULVO_SERVER_SCHEME", "http");
    qputenv("ULVO_SERVER_HOST", "127.0.0.1");
    qputenv("ULVO_API_PORT", port);
    qputenv("ULVO_ASSISTANT_PORT", port);
    qputenv("ULVO_PLACES_BASE_URL", root);
    qputenv("ULVO_WEATHER_ICON_BASE_URL", root);
    qputenv("ULVO_GIPHY_BASE_URL", root);

    QApplication app(argc, argv);
    AppFonts::install();

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QStringList only;
    for (int i = 2; i < argc; ++i)
        only.append(QString::fromLocal8Bit(argv[i]));

    // A user of type 1 (every section), signed in.
    LocalStorageService::useStores(
        std::make_shared<MemoryPreferences>(QMap<QString, QVariant>{{QStringLiteral("userID"), QStringLiteral("1")},
                                                                    {QStringLiteral("PREF_USERTYPEId"),
                                                                     QStringLiteral("1")}}),
        std::make_shared<MemoryCredentialStore>(
            QMap<QString, QString>{{QStringLiteral("token"), QStringLiteral("Bearer bench-token")}}));

    std::vector<MenuPage> pages;
    for (int section = 0; section < PageRouter::sectionCount; ++section) {
        for (const MenuEntry &entry : PageRouter::entries(section)) {
            if (only.isEmpty() || only.contains(entry.text))
                pages.push_back({entry.text, entry.page, {}});
        }
    }
    if (pages.empty()) {
        std::fprintf(stderr, "no such page\n");
        return 2;
    }

    // The main window, shown before the first page opens.
    QWidget window;
    window.resize(kWindow);
    auto *contentArea = new QWidget(&window);
    contentArea->setGeometry(kSideMenuWidth, 0, kWindow.width() - kSideMenuWidth, kWindow.height());
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    // The pages take turns, so that a busy moment of the machine falls on all.
    for (int run = 0; run < runs; ++run) {
        for (MenuPage &page : pages) {
            const Opening opening = openOnce(page.kind, contentArea);
            if (opening.ms < 0) {
                std::fprintf(stderr, "%s drew nothing\n", qPrintable(page.title));
                return 1;
            }
            page.times.push_back(opening.ms);
            page.cpuTimes.push_back(opening.cpuMs);
        }
    }

    std::printf("opening a page: constructed, shown in the content area (%dx%d) and drawn once; %d runs each\n",
                kWindow.width() - kSideMenuWidth, kWindow.height(), runs);
    std::printf("%-20s %9s %9s %9s %9s | processor time: %9s %9s %9s\n", "page", "median", "min", "max", "first",
                "median", "max", "first");
    bool withinGoal = true;
    bool firstWithinGoal = true;
    double worstFirst = 0;
    for (MenuPage &page : pages) {
        const double first = page.times.front();
        const double firstCpu = page.cpuTimes.front();
        std::sort(page.times.begin(), page.times.end());
        std::sort(page.cpuTimes.begin(), page.cpuTimes.end());
        const double median = page.times[page.times.size() / 2];
        withinGoal = withinGoal && median <= 20.0;
        firstWithinGoal = firstWithinGoal && first < 50.0;
        worstFirst = std::max(worstFirst, first);
        std::printf("%-20s %6.1f ms %6.1f ms %6.1f ms %6.1f ms | %20.1f ms %6.1f ms %6.1f ms\n", qPrintable(page.title),
                    median, page.times.front(), page.times.back(), first, page.cpuTimes[page.cpuTimes.size() / 2],
                    page.cpuTimes.back(), firstCpu);
    }
    std::printf("goal: every median at most 20 ms: %s\n", withinGoal ? "met" : "not met");
    std::printf("goal: every first opening under 50 ms: %s (the slowest %.1f ms)\n", firstWithinGoal ? "met" : "not met",
                worstFirst);
    return 0;
}
