// Opening a page: every page that the side menu opens (the page router's
// entries of all four sections) is constructed, put into the content area of
// a shown main window (1550 x 800, beside a strip as wide as the side menu,
// as the home screen's page stack holds it) and drawn once; the time runs
// from the construction to the end of the first frame that draws it, in
// wall-clock time and in the processor time of the UI thread (which a busy
// machine does not stretch).
//
//   taskset -c 0 env QT_QPA_PLATFORM=offscreen build/bin/pageopen_bench [RUNS] [PAGE...]
//
// Two measures, RUNS (default 20) each, PAGE names (menu texts, for instance
// "Heart Rate") limiting them to those pages:
// - First openings: each page is opened once in a process of its own, RUNS
//   processes per page, so that each page pays for everything it is the
//   first to use, whatever other pages would have used before it. Two
//   figures, printed apart:
//   - after the home screen (the bench starts itself with --first PAGE): the
//     process is first brought to where the program is when a menu entry can
//     be pressed, the home screen's side menu and "Logout" drawn beside the
//     empty content area (which loads the faces they draw with); then the
//     page's opening alone is measured. This is the program's figure. Goal:
//     at most 50 ms of processor time.
//   - bare (--bare PAGE): the page is the first thing the process draws, so
//     it also pays for the process's first font loading, which in the
//     program the splash and home screens have paid before any menu page.
// - Openings in one process: the pages take turns in an order shuffled
//   anew on every round (a fixed order would let the same page pay for what
//   the process does once), so that a busy moment of the machine falls on
//   all. Goal: every median at most 20 ms.
// Medians, fastest and slowest are printed.
//
// For instructions, run one first opening under callgrind with collection on
// the opening alone:
//   valgrind --tool=callgrind --toggle-collect='*measuredOpening*' build/bin/pageopen_bench --first Live
// (or --bare Live for the page drawn first in its process).
//
// The pages start their loads as in the program; the back end they reach
// takes every request and never answers (a listening port that accepts
// nothing), so what is measured is the opening alone, not answers that
// happen to arrive meanwhile. A signed-in session of a user who sees every
// section is kept in in-memory stores.

#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"

#include "global/AppFonts.h"
#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "pages/PageRouter.h"
#include "pages/SideMenu.h"
#include "pages/SideMenuState.h"
#include "widgets/TextButton.h"
#include "widgets/WidgetStyle.h"
#include "widgets/AppStyle.h"
#include "widgets/ChartWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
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

// The page built, shown and drawn once (callgrind collects this alone).
[[gnu::noinline]] bool measuredOpening(std::unique_ptr<QWidget> &page, PageKind kind, QWidget *contentArea,
                                       const QElapsedTimer &clock)
{
    page.reset(PageRouter::createPage(kind));
    FirstPaint watch(page.get());
    page->setParent(contentArea);
    page->setGeometry(contentArea->rect());
    page->show();
    while (!watch.painted && clock.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return watch.painted;
}

// One opening into the content area, in milliseconds.
Opening openOnce(PageKind kind, QWidget *contentArea)
{
    const double cpuBefore = threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QWidget> page;
    const bool painted = measuredOpening(page, kind, contentArea, clock);
    const double ms = clock.nsecsElapsed() / 1e6;
    const double cpuMs = threadCpuMs() - cpuBefore;
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return {painted ? ms : -1, cpuMs};
}

// The main window, shown before the first page opens, and its content area.
// With the home screen, the side menu and "Logout" are drawn on the left as
// the home screen draws them (the side menu having read the stored user type),
// and what the home screen starts once drawn is started, before the content
// area gets a page.
QWidget *showWindow(QWidget &window, AppModel *home = nullptr)
{
    window.resize(kWindow);
    auto *contentArea = new QWidget(&window);
    contentArea->setGeometry(kSideMenuWidth, 0, kWindow.width() - kSideMenuWidth, kWindow.height());
    SideMenu *menu = nullptr;
    if (home) {
        menu = new SideMenu(*home, true, &window);
        menu->setGeometry(0, 0, SideMenu::menuWidth, kWindow.height());
        auto *logout = new TextButton(QStringLiteral("Logout"), &window);
        logout->setFont(WidgetStyle::inter(16, QFont::Bold));
        logout->setTextFlags(Qt::AlignLeft | Qt::AlignVCenter);
        logout->setTextColor(QColor::fromRgba(0xFF1F2A56));
        logout->adjustSize();
        logout->move(20, kWindow.height() - logout->height() - 20);
    }
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (menu && !menu->state()->userType() && settle.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // What the home screen starts once it is drawn.
    if (home)
        ChartWidget::loadLibraryInBackground();
    settle.start();
    while (settle.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return contentArea;
}

// Median, fastest and slowest of a list of times.
struct Spread
{
    double median = 0;
    double min = 0;
    double max = 0;
};

Spread spread(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

// Each page's first opening, in processes of its own, started with MODE
// (--first or --bare).
bool firstOpenings(std::vector<MenuPage> &pages, int runs, const char *mode)
{
    const QString program = QCoreApplication::applicationFilePath();
    for (MenuPage &page : pages) {
        page.times.clear();
        page.cpuTimes.clear();
    }
    for (int run = 0; run < runs; ++run) {
        for (MenuPage &page : pages) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(program, {QString::fromLatin1(mode), page.title});
            if (!child.waitForFinished(60'000) || child.exitCode() != 0) {
                std::fprintf(stderr, "%s: its first opening failed\n", qPrintable(page.title));
                return false;
            }
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            if (figures.size() != 2)
                return false;
            page.times.push_back(figures[0].toDouble());
            page.cpuTimes.push_back(figures[1].toDouble());
        }
    }
    const bool home = qstrcmp(mode, "--first") == 0;
    std::printf("first opening, each in a process of its own, %s; %d processes per page\n",
                home ? "AFTER THE HOME SCREEN (side menu and Logout drawn first, as in the program)"
                     : "BARE (the page is the first thing the process draws; not the program's case)",
                runs);
    std::printf("%-20s %9s %9s %9s | processor time: %9s %9s %9s\n", "page", "median", "min", "max", "median",
                "min", "max");
    double worst = 0;
    for (const MenuPage &page : pages) {
        const Spread wall = spread(page.times);
        const Spread cpu = spread(page.cpuTimes);
        worst = std::max(worst, cpu.median);
        std::printf("%-20s %6.1f ms %6.1f ms %6.1f ms | %20.1f ms %6.1f ms %6.1f ms\n", qPrintable(page.title),
                    wall.median, wall.min, wall.max, cpu.median, cpu.min, cpu.max);
    }
    if (home)
        std::printf("goal: every first opening at most 50 ms of processor time (median): %s (the slowest %.1f ms)\n\n",
                    worst <= 50.0 ? "met" : "not met", worst);
    else
        std::printf("(for comparison only; the slowest median %.1f ms)\n\n", worst);
    return true;
}

// The first openings, then every page RUNS times in one process, the order
// shuffled on every round.
int compare(std::vector<MenuPage> pages, int runs, QWidget &window)
{
    if (!firstOpenings(pages, runs, "--first") || !firstOpenings(pages, runs, "--bare"))
        return 1;
    for (MenuPage &page : pages) {
        page.times.clear();
        page.cpuTimes.clear();
    }
    QWidget *contentArea = showWindow(window);
    std::mt19937 shuffler(40);
    std::vector<MenuPage *> order;
    for (MenuPage &page : pages)
        order.push_back(&page);
    for (int run = 0; run < runs; ++run) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (MenuPage *page : order) {
            const Opening opening = openOnce(page->kind, contentArea);
            if (opening.ms < 0) {
                std::fprintf(stderr, "%s drew nothing\n", qPrintable(page->title));
                return 1;
            }
            page->times.push_back(opening.ms);
            page->cpuTimes.push_back(opening.cpuMs);
        }
    }

    std::printf("opening a page in one process: constructed, shown in the content area (%dx%d) and drawn once; "
                "%d runs each, in a shuffled order\n",
                kWindow.width() - kSideMenuWidth, kWindow.height(), runs);
    std::printf("%-20s %9s %9s %9s | processor time: %9s %9s %9s\n", "page", "median", "min", "max", "median",
                "min", "max");
    bool withinGoal = true;
    for (const MenuPage &page : pages) {
        const Spread wall = spread(page.times);
        const Spread cpu = spread(page.cpuTimes);
        withinGoal = withinGoal && wall.median <= 20.0;
        std::printf("%-20s %6.1f ms %6.1f ms %6.1f ms | %20.1f ms %6.1f ms %6.1f ms\n", qPrintable(page.title),
                    wall.median, wall.min, wall.max, cpu.median, cpu.min, cpu.max);
    }
    std::printf("goal: every median at most 20 ms: %s\n", withinGoal ? "met" : "not met");
    return 0;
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
    // The program's faces and style, as its start-up installs them.
    AppFonts::install();
    AppStyle::install();

    // --first PAGE: this process draws the home screen's side menu, then
    // opens that page once and prints the times; --bare PAGE: the same
    // without the side menu.
    const bool afterHome = argc > 2 && qstrcmp(argv[1], "--first") == 0;
    const bool firstOnly = afterHome || (argc > 2 && qstrcmp(argv[1], "--bare") == 0);
    const int runs = firstOnly ? 1 : argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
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
                pages.push_back({entry.text, entry.page, {}, {}});
        }
    }
    if (pages.empty()) {
        std::fprintf(stderr, "no such page\n");
        return 2;
    }

    AppModel home; // the side menu's model (declared before the window that holds the menu)
    QWidget window;
    if (!firstOnly)
        return compare(pages, runs, window);

    const Opening opening = openOnce(pages.front().kind, showWindow(window, afterHome ? &home : nullptr));
    if (opening.ms < 0) {
        std::fprintf(stderr, "%s drew nothing\n", qPrintable(pages.front().title));
        return 1;
    }
    std::printf("%.3f %.3f\n", opening.ms, opening.cpuMs);
    return 0;
}
