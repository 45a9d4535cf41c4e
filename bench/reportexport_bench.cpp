// Export of the PDF health report with 500 low readings in each table, from
// the press of "Export as PDF" to the file on disk: the on-screen chart, the
// two chart pictures, the profile picture from the (in-process) fake back
// end, the layout and painting of every page and the write. The save dialog
// answers at once. Meanwhile a 5 ms timer on the UI thread measures the
// longest time the window could not respond.
//
//   taskset -c 0 env QT_QPA_PLATFORM=offscreen build/bin/reportexport_bench [RUNS]
//
// Goal: under 1 s per export on one core, and no long stall of the UI thread
// (the pages are laid out and painted on a worker thread; the chart pictures
// are taken on the UI thread).

#include "tst_periodstatistics_support.h"

#include "AwaitTask.h"
#include "FakeFileDialogs.h"

#include "pages/readingdesktop/report/ReportPage.h"
#include "pages/readingdesktop/report/ReportPageState.h"
#include "platform/api/PathProviderPlugin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class BenchDocuments : public PathProviderPlugin
{
public:
    QString directory;
    QString documentsDirectory() const override { return directory; }
};

// The pages of a written PDF: its page objects ("/Type /Page", not the
// "/Type /Pages" of the page tree).
int pagesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b"));
    return int(text.count(page));
}

FakeOverride lowList(bool heartRate, int count)
{
    FakeJson items = FakeJson::array();
    for (int i = 0; i < count; ++i) {
        const std::string time = "2026-12-" + std::to_string(10 + i % 5) + "T0" + std::to_string(i % 10) + ":1"
            + std::to_string(i % 6) + ":00";
        if (heartRate)
            items.push_back(FakeJson{{"heat_rate_reading", 40 + i % 19}, {"lable", time}, {"lable1", "Low"}});
        else
            items.push_back(FakeJson{{"spo2_reading", 80 + i % 9}, {"created_date", time}, {"lable", "x"},
                                     {"lable1", "Very low"}});
    }
    const FakeJson body{{heartRate ? "heatrate_ListDatewiseList" : "spo2_ListDatewise", items}, {"meta", PeriodTest::meta(1)}};
    return FakeOverride{200, body.dump(), "application/json", 0};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    PeriodTest::Session session;
    FakeBackend &local = session.backend();
    local.setOverride("GET", "/api/reading/GetLowResult_Datewise_hr", lowList(true, 500));
    local.setOverride("GET", "/api/reading/GetLowResult_Datewise_spo2", lowList(false, 500));

    QTemporaryDir folder;
    auto documents = std::make_shared<BenchDocuments>();
    documents->directory = folder.path();
    PluginRegistry::instance().registerPlugin(PathProviderPlugin::pluginName(), documents);

    ReportPage page;
    page.resize(1550, 800);
    page.show();
    if (!PeriodTest::waitFor([&] { return !page.state()->isLoading() && page.state()->hrLowList().size() == 500; })) {
        std::fprintf(stderr, "the report page did not load\n");
        return 1;
    }

    // The UI thread's responsiveness: the longest gap between timer ticks.
    QElapsedTimer tick;
    qint64 longestGap = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, tick.restart());
    });

    std::vector<double> times;
    std::vector<qint64> stalls;
    qint64 size = 0;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        const QString path = folder.filePath(QStringLiteral("report%1.pdf").arg(run));
        dialogs.answer(path);
        longestGap = 0;
        tick.start();
        probe.start();
        QElapsedTimer timer;
        timer.start();
        awaitTask(page.state()->exportPdf());
        const double ms = timer.nsecsElapsed() / 1e6;
        probe.stop();
        if (!QFileInfo::exists(path)) {
            std::fprintf(stderr, "run %d wrote no file\n", run);
            return 1;
        }
        size = QFileInfo(path).size();
        pages = pagesOf(path);
        times.push_back(ms);
        stalls.push_back(longestGap);
        QFile::remove(path);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("report export, 500 + 500 low readings, %d pages, %lld bytes\n", pages, static_cast<long long>(size));
    std::printf("runs %d: median %.1f ms, min %.1f ms, max %.1f ms\n", runs, sorted[sorted.size() / 2], sorted.front(),
                sorted.back());
    std::printf("longest UI-thread stall per run (ms):");
    for (qint64 stall : stalls)
        std::printf(" %lld", static_cast<long long>(stall));
    std::printf("\n");
    return 0;
}
