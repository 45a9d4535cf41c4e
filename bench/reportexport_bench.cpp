// Export of the PDF health report for the longest period (the Year) with 500
// low readings in each table, from the press of "Export as PDF" to the file
// on disk: the on-screen chart, the two chart pictures, the profile picture
// from the (in-process) fake back end, the layout and painting of every page
// and the write. The save dialog answers at once. Meanwhile a 5 ms timer on
// the UI thread measures the longest time the window could not respond.
//
// Beside it, a plain program's report: the same pages (A4, the same margins,
// fonts, chart pictures of the size they are printed at, the same rows and
// page footers) drawn by hand with QPdfWriter and QPainter from data at hand,
// and written to a file. It draws its two chart pictures inside its timer,
// as the export takes its own. The two take turns run by run, so that a busy
// moment of the machine falls on both; each run is timed in wall-clock and
// in the process's processor time (every thread: the export's worker and
// the fake back end's answers count too). The run ends with the ratios of
// the medians and of the slowest runs.
//
//   taskset -c 0 env QT_QPA_PLATFORM=offscreen build/bin/reportexport_bench [RUNS]
//
// Goal: the export at most as long as the plain program (a ratio of 1.0 or
// less), and no long stall of the UI thread (the pages are laid out and
// painted on a worker thread), in the first, cold run too: the report's
// fonts and the charts library are first used in it, and its figures are
// given on their own. REPORT_BENCH_KEEP=FOLDER keeps the last run's two documents
// there (report.pdf, plain.pdf) for a look.

#include "tst_periodstatistics_support.h"

#include "AwaitTask.h"
#include "FakeFileDialogs.h"

#include "pages/readingdesktop/report/ReportPage.h"
#include "pages/readingdesktop/report/ReportPageState.h"
#include "pages/readingdesktop/report/ReportPdf.h"
#include "platform/api/PathProviderPlugin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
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

// The plain program's report: what ReportPdf lays out, drawn by hand in one
// pass (every row's place is known: a fixed height, so the page count too).
struct PlainSection
{
    QString title;
    QString unit;
    QImage picture;
    QStringList times, values, states;
};

void plainReport(const QString &path, const QImage &avatar, const PlainSection (&sections)[2])
{
    constexpr double margin = ReportPdf::margin;
    constexpr double width = ReportPdf::contentWidth;
    constexpr double height = ReportPdf::contentHeight;
    constexpr double rowHeight = 47; // a 45-point cell and its gap
    constexpr double footer = 30;
    constexpr double headingHeight = 30 + rowHeight; // the title, the column names
    const auto font = [](const QString &family, int points, bool bold = false) {
        QFont f(family);
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    };
    const QFont title = font(ReportPdf::reportFamily(), 16, true);
    const QFont text = font(ReportPdf::reportFamily(), 10);
    const QFont value = font(ReportPdf::reportFamily(), 12);
    const QFont name = font(ReportPdf::standardFamily(), 18, true);
    const QFont footerFont = font(ReportPdf::standardFamily(), 15, true);

    // Where each piece goes: a section's summary and picture, then its rows.
    struct Piece
    {
        int section;
        int row; // -1: the summary and picture; -2: the table heading
        double height;
    };
    std::vector<Piece> pieces;
    for (int s = 0; s < 2; ++s) {
        const QImage &picture = sections[s].picture;
        const double pictureHeight = picture.isNull() ? 0 : 400.0 * picture.height() / picture.width();
        pieces.push_back({s, -1, 140 + pictureHeight});
        pieces.push_back({s, -2, headingHeight});
        for (int r = 0; r < sections[s].times.size(); ++r)
            pieces.push_back({s, r, rowHeight});
    }
    // A table that runs on to the next page has its heading again there.
    const Piece carried[2] = {{0, -2, headingHeight}, {1, -2, headingHeight}};
    std::vector<std::vector<std::pair<const Piece *, double>>> pages(1);
    double top = 110; // below the profile
    for (const Piece &piece : pieces) {
        if (top + piece.height > height - footer) {
            pages.emplace_back();
            top = 0;
            if (piece.row >= 0) {
                pages.back().push_back({&carried[piece.section], top});
                top += carried[piece.section].height;
            }
        }
        pages.back().push_back({&piece, top});
        top += piece.height;
    }

    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point));
    writer.setTitle(QStringLiteral("Health report"));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QColor fill(0xF1, 0xF3, 0xF8), dark(0x1E, 0x20, 0x33), navy(0x1B, 0x2A, 0x5C), orange(0xF2, 0x8C, 0x28);
    const double third = width / 3;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        painter.translate(margin, margin);
        if (page == 0) {
            QPainterPath circle;
            circle.addEllipse(QRectF(0, 0, 70, 70));
            painter.save();
            painter.setClipPath(circle);
            painter.drawImage(QRectF(0, 0, 70, 70), avatar);
            painter.restore();
            painter.setPen(dark);
            painter.setFont(name);
            painter.drawText(QRectF(90, 0, width - 90, 30), Qt::AlignLeft, QStringLiteral("Demo User"));
            painter.setFont(text);
            painter.drawText(QRectF(90, 32, width - 90, 20), Qt::AlignLeft, QStringLiteral("(demo) Patient"));
            painter.drawText(QRectF(90, 52, width - 90, 20), Qt::AlignLeft, QStringLiteral("Year - 16 Dec 2026"));
        }
        for (const auto &[piece, at] : pages[page]) {
            const PlainSection &section = sections[piece->section];
            painter.save();
            painter.translate(0, at);
            if (piece->row == -1) {
                painter.setPen(dark);
                painter.setFont(title);
                painter.drawText(QRectF(0, 0, width, 30), Qt::AlignLeft, section.title);
                painter.setFont(text);
                for (int c = 0; c < 3; ++c) {
                    painter.drawText(QRectF(c * third, 40, third, 20), Qt::AlignLeft,
                                     QStringList{"Lowest", "Highest", "Average"}[c]);
                    painter.setFont(value);
                    painter.drawText(QRectF(c * third, 62, third, 24), Qt::AlignLeft, QStringLiteral("72 ") + section.unit);
                    painter.setFont(text);
                }
                if (!section.picture.isNull())
                    painter.drawImage(QRectF((width - 400) / 2, 120, 400, piece->height - 140), section.picture);
            } else if (piece->row == -2) {
                painter.setPen(dark);
                painter.setFont(title);
                painter.drawText(QRectF(0, 0, width, 30), Qt::AlignCenter, section.title);
                painter.setFont(text);
                for (int c = 0; c < 3; ++c) {
                    painter.fillRect(QRectF(c * third, 30, third - 2, 45), fill);
                    painter.drawText(QRectF(c * third, 30, third - 2, 45), Qt::AlignCenter,
                                     QStringList{"Time", "Value", "State"}[c]);
                }
            } else {
                const int r = piece->row;
                for (int c = 0; c < 3; ++c)
                    painter.fillRect(QRectF(c * third, 0, third - 2, 45), fill);
                painter.setFont(text);
                painter.setPen(dark);
                painter.drawText(QRectF(4, 0, third - 10, 45), Qt::AlignCenter | Qt::TextWordWrap, section.times[r]);
                painter.setPen(navy);
                painter.setFont(value);
                painter.drawText(QRectF(third, 0, third - 30, 45), Qt::AlignRight | Qt::AlignVCenter, section.values[r]);
                painter.setFont(text);
                painter.drawText(QRectF(2 * third - 30, 0, 28, 45), Qt::AlignLeft | Qt::AlignVCenter, section.unit);
                painter.setPen(orange);
                painter.drawText(QRectF(2 * third, 0, third - 2, 45), Qt::AlignCenter, section.states[r]);
            }
            painter.restore();
        }
        painter.setFont(footerFont);
        painter.setPen(dark);
        painter.drawText(QRectF(0, height - footer, width, footer), Qt::AlignRight | Qt::AlignBottom,
                         QString::number(page + 1) + QStringLiteral(" of ") + QString::number(pages.size()));
        painter.resetTransform();
    }
}

// A chart picture: lines over a grid.
QImage chartPicture(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xE0, 0xE0, 0xE0));
    for (int y = 0; y < size.height(); y += 40)
        painter.drawLine(0, y, size.width(), y);
    QPainterPath line;
    for (int x = 0; x < size.width(); x += 4)
        (x == 0 ? line.moveTo(x, size.height() / 2) : line.lineTo(x, size.height() / 2 + 60 * std::sin(x / 23.0)));
    painter.setPen(QPen(colour, 2));
    painter.drawPath(line);
    return image;
}

// The chart pictures of the plain program: about the pixels of the 400-point
// box they are printed in, at twice a 96-dpi screen's density.
const QSize kPlainPicture(1100, 550);

// The processor time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The processor time of the whole process (every thread), in milliseconds.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Keeps a written document as `name` in `folder` when one is given.
void keepOrRemove(const QString &path, const QString &folder, const QString &name)
{
    if (!folder.isEmpty()) {
        const QString kept = QDir(folder).filePath(name);
        QFile::remove(kept);
        if (QFile::rename(path, kept) || QFile::copy(path, kept))
            return;
    }
    QFile::remove(path);
}

struct Times
{
    double median, min, max;
};

Times summary(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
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
    // The longest period: the Year.
    constexpr int year = 4;
    page.state()->onPeriodPicked(year);
    if (!PeriodTest::waitFor([&] {
            return !page.state()->isLoading() && page.state()->hrLowPeriod() == year &&
                page.state()->spo2LowPeriod() == year && page.state()->shownHrLowList().size() == 500 &&
                page.state()->shownSpo2LowList().size() == 500;
        })) {
        std::fprintf(stderr, "the report page did not load the Year\n");
        return 1;
    }

    // The UI thread's responsiveness: the longest gap between timer ticks,
    // in wall-clock time and in the UI thread's processor time (which the
    // export's worker and a busy machine do not stretch).
    QElapsedTimer tick;
    qint64 longestGap = 0;
    double tickCpu = 0;
    double longestGapCpu = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, tick.restart());
        const double now = threadCpuMs();
        longestGapCpu = std::max(longestGapCpu, now - tickCpu);
        tickCpu = now;
    });

    // The plain program's rows and profile picture are data at hand.
    PlainSection sections[2];
    sections[0].title = QStringLiteral("Heart Rate");
    sections[0].unit = QStringLiteral("bpm");
    sections[1].title = QStringLiteral("SPO2");
    sections[1].unit = QStringLiteral("%");
    for (int i = 0; i < 500; ++i) {
        const QString time = QStringLiteral("%1 Dec 2026, 0%2:1%3").arg(10 + i % 5).arg(i % 10).arg(i % 6);
        sections[0].times << time;
        sections[0].values << QString::number(40 + i % 19);
        sections[0].states << QStringLiteral("Low");
        sections[1].times << time;
        sections[1].values << QString::number(80 + i % 9);
        sections[1].states << QStringLiteral("Very low");
    }
    const QImage avatar = chartPicture(QSize(256, 256), QColor(0x43, 0xA0, 0x47));
    // The report's fonts are not loaded here: the first run is cold, as a
    // user's first export (its figures are given on their own).
    const QString keep = qEnvironmentVariable("REPORT_BENCH_KEEP");

    std::vector<double> times, cpuTimes, plainTimes, plainCpuTimes;
    std::vector<qint64> stalls;
    std::vector<double> stallsCpu;
    qint64 size = 0, plainSize = 0;
    int pages = 0, plainPages = 0;
    for (int run = 0; run < runs; ++run) {
        // The export.
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        const QString path = folder.filePath(QStringLiteral("report%1.pdf").arg(run));
        dialogs.answer(path);
        longestGap = 0;
        longestGapCpu = 0;
        tick.start();
        tickCpu = threadCpuMs();
        probe.start();
        QElapsedTimer timer;
        double cpu = processCpuMs();
        timer.start();
        awaitTask(page.state()->exportPdf());
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpuTimes.push_back(processCpuMs() - cpu);
        probe.stop();
        if (!QFileInfo::exists(path)) {
            std::fprintf(stderr, "run %d wrote no file\n", run);
            return 1;
        }
        size = QFileInfo(path).size();
        pages = pagesOf(path);
        stalls.push_back(longestGap);
        stallsCpu.push_back(longestGapCpu);
        keepOrRemove(path, keep, QStringLiteral("report.pdf"));

        // The plain program, its pictures made in its time.
        const QString plainPath = folder.filePath(QStringLiteral("plain%1.pdf").arg(run));
        cpu = processCpuMs();
        timer.start();
        sections[0].picture = chartPicture(kPlainPicture, QColor(0xE5, 0x39, 0x35));
        sections[1].picture = chartPicture(kPlainPicture, QColor(0x1E, 0x88, 0xE5));
        plainReport(plainPath, avatar, sections);
        plainTimes.push_back(timer.nsecsElapsed() / 1e6);
        plainCpuTimes.push_back(processCpuMs() - cpu);
        plainSize = QFileInfo(plainPath).size();
        plainPages = pagesOf(plainPath);
        keepOrRemove(plainPath, keep, QStringLiteral("plain.pdf"));
    }

    const Times program = summary(times);
    const Times plain = summary(plainTimes);
    const Times programCpu = summary(cpuTimes);
    const Times plainCpu = summary(plainCpuTimes);
    std::printf("report export, the Year, 500 + 500 low readings, %d pages, %lld bytes\n", pages,
                static_cast<long long>(size));
    std::printf("runs %d: median %.1f ms, min %.1f ms, max %.1f ms (the worst); processor time median %.1f ms, "
                "max %.1f ms\n",
                runs, program.median, program.min, program.max, programCpu.median, programCpu.max);
    std::printf("cold first export: %.1f ms (processor time %.1f ms), longest UI-thread stall %lld ms "
                "(its processor time %.1f ms)\n",
                times.front(), cpuTimes.front(), static_cast<long long>(stalls.front()), stallsCpu.front());
    std::printf("longest UI-thread stall per run (ms; in brackets the UI thread's processor time):");
    for (std::size_t i = 0; i < stalls.size(); ++i)
        std::printf(" %lld (%.1f)", static_cast<long long>(stalls[i]), stallsCpu[i]);
    std::printf("\n");
    std::printf("longest UI-thread stall per run (ms):");
    for (qint64 stall : stalls)
        std::printf(" %lld", static_cast<long long>(stall));
    std::printf("; the worst %lld\n", static_cast<long long>(*std::max_element(stalls.begin(), stalls.end())));
    std::printf("plain QPdfWriter program, the same layout, %d pages, %lld bytes: median %.1f ms, min %.1f ms, "
                "max %.1f ms; processor time median %.1f ms, max %.1f ms\n",
                plainPages, static_cast<long long>(plainSize), plain.median, plain.min, plain.max, plainCpu.median,
                plainCpu.max);
    std::printf("ratio export / plain program: median %.2f, worst %.2f; processor time: median %.2f, worst %.2f\n",
                program.median / plain.median, program.max / plain.max, programCpu.median / plainCpu.median,
                programCpu.max / plainCpu.max);
    return 0;
}
