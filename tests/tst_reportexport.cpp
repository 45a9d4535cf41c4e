// The PDF health report, end to end: the report page against the fake back
// end, a fixed clock, a documents folder of the test's own and a save dialog
// that answers as the test says. The written file is read back with
// poppler's tools: A4 pages, the person, the role line, the period and the
// date, the figures and the low readings, "n of N" on every page, the fonts
// embedded. Also: a list still on its way when the export is pressed (the
// export waits, and can be cancelled meanwhile), a list that failed to load
// or was refused (nothing written, the user told, the list asked again), no
// picture, a picture that cannot be fetched or is not a picture, the
// picture's address, the states while the report is made, a profile that
// failed to load, cancel, a name with "/", markup and direction marks in the
// user's texts, ".pdf" appended or not, an existing report replaced whole, a
// failed write, and no chart on screen.

#include "tst_periodstatistics_support.h"

#include "FakeFileDialogs.h"
#include "FakeProfilePictures.h"
#include "LoadFailures.h"

#include "global/Clock.h"
#include "global/DirectionControls.h"
#include "networking/ServerProfilePictures.h"
#include "pages/readingdesktop/report/ReportHistoryView.h"
#include "pages/readingdesktop/report/ReportPage.h"
#include "pages/readingdesktop/report/ReportPageState.h"
#include "pages/readingdesktop/report/ReportPdf.h"
#include "platform/api/PathProviderPlugin.h"
#include "widgets/BusyPresses.h"
#include "widgets/ElevatedButton.h"
#include "widgets/PlainLabel.h"

#include "AwaitTask.h"

#include <QFile>
#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QtTest>

using namespace PeriodTest;

namespace {

const std::string kHrReport = "/api/reading/heatrate_StatisticsDatewiseReport";
const std::string kSpo2Report = "/api/reading/SPO2_StatisticsDatewiseReport";
const std::string kHrLow = "/api/reading/GetLowResult_Datewise_hr";
const std::string kSpo2Low = "/api/reading/GetLowResult_Datewise_spo2";
const std::string kProfile = "/api/UserProfile/getuserdetail_byuserid";

using Load = ReportPageState::HistoryLoad;
using LoadState = ReportPageState::LoadState;

class TestDocuments : public PathProviderPlugin
{
public:
    QString directory;
    QString documentsDirectory() const override { return directory; }
};

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

FakeJson lowHeartRates(int count)
{
    FakeJson items = FakeJson::array();
    for (int i = 0; i < count; ++i)
        items.push_back(FakeJson{{"heat_rate_reading", 40 + i % 19},
                                 {"lable", QDateTime(QDate(2023, 3, 14), QTime(0, 0)).addSecs(i * 600)
                                               .toString("yyyy-MM-ddTHH:mm:ss").toStdString()},
                                 {"lable1", "Low"}});
    return FakeJson{{"heatrate_ListDatewiseList", items}, {"meta", meta(1)}};
}

FakeJson lowSpo2(int count)
{
    FakeJson items = FakeJson::array();
    for (int i = 0; i < count; ++i)
        items.push_back(FakeJson{{"spo2_reading", 80 + i % 9},
                                 {"created_date", "2023-03-14T14:05:00"},
                                 {"lable", "14 Mar 2023"},
                                 {"lable1", "Very low"}});
    return FakeJson{{"spo2_ListDatewise", items}, {"meta", meta(1)}};
}

} // namespace

class ReportExportTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> m_session;
    std::shared_ptr<TestDocuments> m_documents = std::make_shared<TestDocuments>();
    std::unique_ptr<QTemporaryDir> m_folder;
    FakeBackend &backend() { return m_session->backend(); }

    void setProfileField(const std::string &username, const char *key, const FakeJson &value)
    {
        std::lock_guard lock(backend().dataMutex());
        for (FakeUser &user : backend().users())
            if (user.username == username)
                user.profile[key] = value;
    }

    // A page on screen, by default with its loads done.
    std::unique_ptr<ReportPage> openPage(bool loaded = true)
    {
        auto page = std::make_unique<ReportPage>();
        page->resize(1300, 800);
        page->show();
        if (loaded)
            [&] { QVERIFY(waitFor([&] { return !page->state()->isLoading(); })); }();
        return page;
    }

    int fileCount() const { return int(QDir(m_folder->path()).entryList(QDir::Files).size()); }

    QString exportTo(ReportPage &page, std::optional<QString> path)
    {
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        dialogs.answer(std::move(path));
        awaitTask(page.state()->exportPdf());
        return page.state()->savePath().value_or(QString());
    }

private slots:
    void initTestCase()
    {
        PluginRegistry::instance().registerPlugin(PathProviderPlugin::pluginName(), m_documents);
    }

    void init()
    {
        m_session = std::make_unique<Session>();
        m_folder = std::make_unique<QTemporaryDir>();
        m_documents->directory = m_folder->path();
        Clock::setSource([] { return QDateTime(QDate(2023, 3, 14), QTime(15, 20)); });
    }

    void cleanup()
    {
        FakeFileDialogs::setInstance(nullptr);
        Clock::setSource(nullptr);
        m_session.reset();
    }

    // The whole report for the demo user's Week: one document that reads
    // as the page shows it.
    void exportsTheReport()
    {
        backend().setOverride("GET", kHrLow, answer(lowHeartRates(3)));
        backend().setOverride("GET", kSpo2Low, answer(lowSpo2(2)));
        auto page = openPage();
        page->state()->onPeriodPicked(2);
        QVERIFY(waitFor([&] { return !page->state()->isLoading(); }));
        const ReportPageState::Figures hr = page->state()->shownHeartRate();
        QCOMPARE(hr.period, 2);

        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        const QString chosen = m_folder->filePath("week report");
        dialogs.answer(chosen);
        QSignalSpy finished(page->state(), &ReportPageState::exportFinished);
        QSignalSpy failed(page->state(), &ReportPageState::exportFailed);
        awaitTask(page->state()->exportPdf());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(failed.size(), 0);
        QVERIFY(!page->state()->isExporting());
        QVERIFY(!page->state()->showLoader());

        // The dialog: its title, the PDF filter, the suggested name in the documents folder.
        QCOMPARE(dialogs.questions().size(), 1);
        QCOMPARE(dialogs.questions().at(0).title, QString("Save File"));
        QVERIFY(dialogs.questions().at(0).filter.contains("*.pdf"));
        QCOMPARE(dialogs.questions().at(0).path, m_folder->filePath("Alex Morgan-report_140323"));

        const QString path = chosen + ".pdf";
        QCOMPARE(page->state()->savePath(), path);
        QVERIFY(QFile::exists(path));

        // A4 portrait, to a point (the writer rounds the page box to whole points).
        const QString info = run("pdfinfo", {path});
        const QRegularExpressionMatch size =
            QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\(A4\\)").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY(std::abs(size.captured(1).toDouble() - 595.28) <= 1);
        QVERIFY(std::abs(size.captured(2).toDouble() - 841.89) <= 1);
        // The title is plain text: the name without the isolate that sets it
        // apart on the page.
        QVERIFY2(info.contains(QRegularExpression("^Title:\\s+Health report - Alex Morgan$", QRegularExpression::MultilineOption)), qPrintable(info));
        const QString text = run("pdftotext", {"-layout", path, "-"});
        for (const QString &expected :
             {QString("Alex Morgan"), QString("(demo)"), QString("Patient - Grade II"),
              QString("Week report, made on 14 March 2023 at 03:20 PM"), QString("Lowest"), QString("Highest"),
              QString("Average"), hr.min, hr.max, hr.avg, hr.duration, QString("12:00 AM 14 March, 2023"),
              QString("12:20 AM 14 March, 2023"), QString("02:05 PM 14 March, 2023"), QString("Very low"),
              QString("1 of ") + QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1)})
            QVERIFY2(text.contains(expected), qPrintable(expected + " missing from:\n" + text));
        QVERIFY(text.contains(QRegularExpression("4[02]\\s*bpm")));

        const QString fonts = run("pdffonts", {path});
        QVERIFY2(fonts.contains("Roboto"), qPrintable(fonts));
        QVERIFY2(fonts.contains("LiberationSans"), qPrintable(fonts));
        for (const QString &line : fonts.split('\n').mid(2)) {
            if (!line.trimmed().isEmpty())
                QVERIFY2(line.contains(QRegularExpression("Identity-H\\s+yes\\b")), qPrintable(line)); // embedded
        }
    }

    // "Export as PDF" pressed while a low list is on its way: the report
    // waits for it under the loader (no dialog yet) and then holds its rows,
    // not "No low readings in this period".
    void waitsForListsOnTheirWay()
    {
        FakeOverride slow = answer(lowHeartRates(3));
        slow.delayMs = 1500;
        backend().setOverride("GET", kHrLow, slow);
        backend().setOverride("GET", kSpo2Low, answer(lowSpo2(2)));
        auto page = openPage(false);
        QVERIFY(waitFor([&] { return !backend().requestsTo(kHrLow).empty(); }));
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        dialogs.answer(m_folder->filePath("waited.pdf"));
        QSignalSpy finished(page->state(), &ReportPageState::exportFinished);
        QSignalSpy failed(page->state(), &ReportPageState::exportFailed);

        page->history()->exportButton()->click();
        QCOMPARE(page->state()->historyLoadState(Load::HeartRateLow), LoadState::OnItsWay);
        QVERIFY(page->state()->isExporting());
        QVERIFY(page->loaderLayer()->isVisible());
        QVERIFY(dialogs.questions().isEmpty());

        QVERIFY(finished.wait(30000));
        QCOMPARE(failed.size(), 0);
        QCOMPARE(dialogs.questions().size(), 1);
        const QString text = run("pdftotext", {m_folder->filePath("waited.pdf"), "-"});
        QCOMPARE(text.count(QRegularExpression("^Low$", QRegularExpression::MultilineOption)), 3);
        QCOMPARE(text.count("Very low"), 2);
        QVERIFY2(!text.contains("No low readings in this period"), qPrintable(text));
    }

    // "Export as PDF" pressed before the page's first frame (its charts
    // are built after it): the report waits for the loads and is written.
    void exportBeforeTheFirstFrame()
    {
        auto page = openPage(false);
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        dialogs.answer(m_folder->filePath("early.pdf"));
        QSignalSpy finished(page->state(), &ReportPageState::exportFinished);
        QSignalSpy failed(page->state(), &ReportPageState::exportFailed);
        page->history()->exportButton()->click();
        QVERIFY(page->state()->isExporting());
        QVERIFY(finished.wait(30000));
        QCOMPARE(failed.size(), 0);
        QCOMPARE(fileCount(), 1);
    }

    // The loader's "Cancel" while the export waits (pressed, or Escape where
    // the keyboard waits on it): the page is usable at once, and when the
    // list comes nothing is asked or written.
    void cancelWhileWaiting_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Cancel pressed") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelWhileWaiting()
    {
        QFETCH(bool, byEscape);
        FakeOverride slow = answer(lowHeartRates(3));
        slow.delayMs = 1500;
        backend().setOverride("GET", kHrLow, slow);
        auto page = openPage(false);
        QVERIFY(waitFor([&] { return !backend().requestsTo(kHrLow).empty(); }));
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        dialogs.answer(m_folder->filePath("never.pdf"));
        QSignalSpy finished(page->state(), &ReportPageState::exportFinished);
        QSignalSpy failed(page->state(), &ReportPageState::exportFailed);
        page->history()->exportButton()->click();
        auto *cancel = page->loaderLayer()->findChild<QAbstractButton *>("exportCancel");
        QVERIFY(cancel);
        QVERIFY(cancel->isVisible());

        if (byEscape)
            QTest::keyClick(cancel, Qt::Key_Escape);
        else
            cancel->click();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!page->state()->isExporting());
        QVERIFY(!page->state()->showLoader());
        QVERIFY(!page->loaderLayer()->isVisible());
        QTRY_VERIFY(page->history()->exportButton()->isEnabled());

        QVERIFY(waitFor([&] { return !page->state()->isLoading(); }, 30000));
        QCOMPARE(page->state()->historyLoadState(Load::HeartRateLow), LoadState::Answered);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(failed.size(), 0);
        QVERIFY(dialogs.questions().isEmpty());
        QCOMPARE(fileCount(), 0);
    }

    // A History list that failed to load (the server's refusal, with 200 or
    // 403, is a failure too: never "no readings"): the export asks for it
    // again and, when it fails again, writes nothing and says so; once the
    // server answers, the next press makes the report.
    void failedListWritesNothing_data()
    {
        QTest::addColumn<QByteArrayList>("paths");
        QTest::addColumn<QString>("failure");
        const QList<std::pair<const char *, std::string>> lists{
            {"heart-rate statistics", kHrReport}, {"SpO2 statistics", kSpo2Report}, {"heart-rate chart", kHrList},
            {"SpO2 chart", kSpo2List},            {"low heart rates", kHrLow},      {"low SpO2", kSpo2Low}};
        for (const auto &[name, path] : lists)
            for (const QString &failure : allLoadFailures())
                QTest::addRow("%s, %s", name, qPrintable(failure)) << QByteArrayList{path.c_str()} << failure;
        QTest::newRow("every reading route, 500")
            << QByteArrayList{kHrReport.c_str(), kSpo2Report.c_str(), kHrList.c_str(),
                              kSpo2List.c_str(), kHrLow.c_str(),    kSpo2Low.c_str()}
            << LoadFailures::serverError;
    }

    void failedListWritesNothing()
    {
        QFETCH(QByteArrayList, paths);
        QFETCH(QString, failure);
        for (const QByteArray &path : paths)
            failRoute(backend(), "GET", path.toStdString(), failure);
        auto page = openPage();
        const std::size_t asked = backend().requestsTo(paths.first().toStdString()).size();
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        dialogs.answer(m_folder->filePath("nothing.pdf"));
        QSignalSpy failed(page->state(), &ReportPageState::exportFailed);
        awaitTask(page->state()->exportPdf());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(),
                 QString("The report could not be made: some of its readings could not be loaded. Please try again."));
        QVERIFY(dialogs.questions().isEmpty());
        QCOMPARE(fileCount(), 0);
        QVERIFY(backend().requestsTo(paths.first().toStdString()).size() > asked);
        QVERIFY(!page->state()->isExporting());
        QVERIFY(!page->state()->showLoader());

        answerAgain(backend());
        const QString path = exportTo(*page, m_folder->filePath("later.pdf"));
        QCOMPARE(path, m_folder->filePath("later.pdf"));
        QVERIFY(QFile::exists(path));
    }

    // Markup and direction marks in the user's name, user name and stage
    // are text: printed as they are, the stage kept to itself in the role
    // line, and no direction mark in the suggested file name.
    void userTextsStayText()
    {
        const QString name = QString::fromUtf8("<b>Alex</b> <img src=x>\u202Efdp.exe");
        const QString stage = QString::fromUtf8("\u202EII edarG");
        setProfileField("demo", "name", name.toStdString());
        setProfileField("demo", "stage_name", stage.toStdString());
        auto page = openPage();
        QCOMPARE(page->state()->reportContent().roleLine, "Patient - " + isolatedText(stage));

        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        dialogs.answer(m_folder->filePath("hostile.pdf"));
        awaitTask(page->state()->exportPdf());
        QCOMPARE(dialogs.questions().size(), 1);
        QCOMPARE(dialogs.questions().at(0).path, m_folder->filePath("_b_Alex__b_ _img src=x_fdp.exe-report_140323"));
        const QString text = run("pdftotext", {m_folder->filePath("hostile.pdf"), "-"});
        QVERIFY2(text.contains("<b>Alex</b> <img src=x>"), qPrintable(text));
        QVERIFY2(text.contains("Patient - "), qPrintable(text));
        // The title carries the name with its override made harmless, and
        // no isolate around it.
        const QString info = run("pdfinfo", {m_folder->filePath("hostile.pdf")});
        const QString title = QRegularExpression("^Title:\\s+(.*)$", QRegularExpression::MultilineOption).match(info).captured(1);
        QCOMPARE(title, "Health report - " + withDirectionControlsNeutralised(name));
    }

    void longNamesFitAFileName_data()
    {
        QTest::addColumn<QString>("name");
        const QString ending = QStringLiteral("-report_140323.pdf");
        QTest::newRow("a short name") << QStringLiteral("Alex Morgan");
        QTest::newRow("just fits") << QString(255 - ending.size(), u'a');
        QTest::newRow("a letter too many") << QString(256 - ending.size(), u'a');
        QTest::newRow("5,000 letters") << QString(5000, u'a');
        QTest::newRow("5,000 letters of two bytes") << QString(5000, QChar(0x00E9));
        QTest::newRow("5,000 letters of three bytes") << QString(5000, QChar(0x4E2D));
        QTest::newRow("emoji, each a surrogate pair, at the cut")
            << QString(220, u'a') + QStringLiteral("\U0001F600").repeated(20);
        QTest::newRow("letters with a combining accent") << QStringLiteral("e\u0301").repeated(2500);
        QTest::newRow("a flag after 230 letters") << QString(230, u'a') + QStringLiteral("\U0001F1EC\U0001F1E7");
    }

    // A name of any length gives a suggestion that, with ".pdf", stays
    // within the 255 bytes of UTF-8 that a file name holds (a longer one
    // greys the save dialog's "Save" without a word): the name loses its
    // end, never half a character, and "-report_" and the date stay.
    void longNamesFitAFileName()
    {
        QFETCH(QString, name);
        setProfileField("demo", "name", name.toStdString());
        auto page = openPage();
        QCOMPARE(page->state()->profileName().value_or(QString()), name);
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        dialogs.answer(std::nullopt);
        awaitTask(page->state()->exportPdf());
        QCOMPARE(dialogs.questions().size(), 1);
        const QString suggested = QFileInfo(dialogs.questions().at(0).path).fileName();
        const QString ending = QStringLiteral("-report_140323");
        QVERIFY2(suggested.endsWith(ending), qPrintable(suggested.right(40)));
        const QString kept = suggested.chopped(ending.size());
        QVERIFY(name.startsWith(kept));
        const qsizetype bytes = (suggested + QStringLiteral(".pdf")).toUtf8().size();
        QVERIFY2(bytes <= 255, qPrintable(QString::number(bytes)));
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
        characters.setPosition(kept.size());
        QVERIFY(characters.isAtBoundary());
        if (kept.size() < name.size()) {
            // As much of the name as fits: its next character would not.
            const qsizetype next = characters.toNextBoundary();
            QVERIFY(bytes + name.mid(kept.size(), next - kept.size()).toUtf8().size() > 255);
        }
    }

    // A long low list runs over several pages, each saying "n of N" with
    // the same N.
    void longListsRunOverPages()
    {
        backend().setOverride("GET", kHrLow, answer(lowHeartRates(60)));
        backend().setOverride("GET", kSpo2Low, answer(lowSpo2(45)));
        auto page = openPage();
        const QString path = exportTo(*page, m_folder->filePath("long.pdf"));
        const QString info = run("pdfinfo", {path});
        const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        QVERIFY(pages.hasMatch());
        const int count = pages.captured(1).toInt();
        QVERIFY2(count >= 5, qPrintable(info));
        for (int p = 1; p <= count; ++p) {
            const QString pageText = run("pdftotext", {"-f", QString::number(p), "-l", QString::number(p), path, "-"});
            QVERIFY2(pageText.contains(QString("%1 of %2").arg(p).arg(count)), qPrintable(pageText));
            // Rows that run on stand under their table's column names again.
            if (p > 1)
                QVERIFY2(pageText.contains("Time") && pageText.contains("State"), qPrintable(pageText));
        }
        // Every row is there.
        const QString text = run("pdftotext", {path, "-"});
        QCOMPARE(text.count("Very low"), 45);
        QCOMPARE(text.count(QRegularExpression("^Low$", QRegularExpression::MultilineOption)), 60);
        QVERIFY(text.contains("Heart Rate (continued)"));
        QVERIFY(text.contains("SPO2 (continued)"));
    }

    // A table that holds fewer rows than its remark counts says how many
    // it lists; one that holds them all, or a remark that counts something
    // else, adds nothing.
    void countedListSaysWhatItLists_data()
    {
        QTest::addColumn<QString>("hrRemark");
        QTest::addColumn<int>("hrRows");
        QTest::addColumn<QString>("spo2Remark");
        QTest::addColumn<int>("spo2Rows");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("both cut") << "137 readings below 60 bpm and 4 above 100 bpm" << 30
                                  << "52 readings below 90 %" << 30
                                  << QStringList{"30 of the 137 readings below 60 bpm are listed.",
                                                 "30 of the 52 readings below 90 % are listed."};
        QTest::newRow("whole lists") << "30 readings below 60 bpm" << 30 << "1 reading below 90 %" << 1
                                     << QStringList{};
        QTest::newRow("only high readings counted") << "12 readings above 100 bpm" << 3 << "" << 0
                                                    << QStringList{};
    }

    void countedListSaysWhatItLists()
    {
        QFETCH(QString, hrRemark);
        QFETCH(int, hrRows);
        QFETCH(QString, spo2Remark);
        QFETCH(int, spo2Rows);
        QFETCH(QStringList, expected);
        backend().setOverride("GET", kHrReport,
                              answer(statistics(Page::HeartRate, 1, 41, 131, 72, "2023",
                                                hrRemark.toStdString())));
        backend().setOverride("GET", kSpo2Report,
                              answer(statistics(Page::Spo2, 1, 84, 99, 95, "2023", spo2Remark.toStdString())));
        backend().setOverride("GET", kHrLow, answer(lowHeartRates(hrRows)));
        backend().setOverride("GET", kSpo2Low, answer(lowSpo2(spo2Rows)));
        auto page = openPage();
        const QString path = exportTo(*page, m_folder->filePath("counted.pdf"));
        QVERIFY(QFile::exists(path));
        // One line of text per line of the page, whatever the page break.
        const QString text = run("pdftotext", {path, "-"}).simplified();
        for (const QString &line : expected)
            QVERIFY2(text.contains(line), qPrintable(line + " missing from:\n" + text));
        QCOMPARE(int(text.count("are listed.")), int(expected.size()));
    }

    // Without a picture, and with one that cannot be fetched, the default
    // picture stands in and the report is written.
    void pictureFallbacks_data()
    {
        QTest::addColumn<bool>("withoutName");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no picture") << true << 0 << QByteArray();
        QTest::newRow("picture not found") << false << 404 << QByteArray("gone");
        QTest::newRow("not a picture") << false << 200 << QByteArray("GIF89a, or not quite");
    }

    void pictureFallbacks()
    {
        QFETCH(bool, withoutName);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        if (withoutName)
            setProfileField("demo", "photo_url", "");
        else
            backend().setOverride("GET", "/ProfilePic/demo_profile.png",
                                  FakeOverride{status, body.toStdString(), "image/png"});
        auto page = openPage();
        const QString path = exportTo(*page, m_folder->filePath("a.pdf"));
        QVERIFY(QFile::exists(path));
        QCOMPARE(backend().requestsTo("/ProfilePic/demo_profile.png").size(), std::size_t(withoutName ? 0 : 1));
    }

    // A picture name stays within the picture folder.
    void pictureAddress()
    {
        const QUrl address = ServerProfilePictures::address("../api/me?x=1#y");
        QVERIFY2(address.toString(QUrl::FullyEncoded).endsWith("/ProfilePic/..%2Fapi%2Fme%3Fx%3D1%23y"),
                 qPrintable(address.toString(QUrl::FullyEncoded)));
        QVERIFY(!address.hasQuery());
        QVERIFY(!address.hasFragment());
    }

    // While the report is made the page is covered and the control busy,
    // and a second press starts nothing; once saved, both are gone.
    void exportStates()
    {
        auto page = openPage();
        auto pictures = std::make_shared<FakeProfilePictures>();
        pictures->hold();
        page->state()->setProfilePictures(pictures);
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        dialogs.answer(m_folder->filePath("c.pdf"));
        QSignalSpy finished(page->state(), &ReportPageState::exportFinished);
        QWidget *loader = page->findChild<QWidget *>("reportLoader");
        QVERIFY(loader);

        page->history()->exportButton()->click();
        QTRY_COMPARE(pictures->waiting(), 1);
        QVERIFY(page->state()->showLoader());
        QVERIFY(page->state()->isExporting());
        QTRY_VERIFY(loader->isVisible());
        // The keyboard waits on the layer's named Cancel, not on the layer.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        auto *cancel = loader->findChild<QAbstractButton *>("exportCancel");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cancel));
        // Busy, yet enabled: a disabled button would hand the keyboard on.
        QTRY_VERIFY(BusyPresses::isBusy(page->history()->exportButton()));
        QVERIFY(page->history()->exportButton()->isEnabled());
        QTest::keyClick(page->history()->exportButton(), Qt::Key_Space);
        page->state()->onExportPressed();
        QCOMPARE(pictures->requests(), QStringList{"demo_profile.png"});

        // The picture does not come: the default one stands in.
        pictures->release();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(dialogs.questions().size(), 1);
        QVERIFY(QFile::exists(m_folder->filePath("c.pdf")));
        QVERIFY(!page->state()->showLoader());
        QTRY_VERIFY(page->history()->exportButton()->isEnabled());
        QVERIFY(!loader->isVisible());
        QTRY_VERIFY(!BusyPresses::isBusy(page->history()->exportButton()));
    }

    // The profile that failed when the page opened is asked for again.
    void profileAskedAgainAtExport()
    {
        backend().queueOverride("GET", kProfile, FakeOverride{500, "{}"});
        auto page = openPage();
        QVERIFY(!page->state()->profileLoaded());
        const QString path = exportTo(*page, m_folder->filePath("b.pdf"));
        QVERIFY(QFile::exists(path));
        QCOMPARE(backend().requestsTo(kProfile).size(), std::size_t(2));
        QVERIFY(run("pdftotext", {path, "-"}).contains("Alex Morgan"));
    }

    // Cancel: nothing written, the page usable again.
    void cancelWritesNothing()
    {
        auto page = openPage();
        QSignalSpy failed(page->state(), &ReportPageState::exportFailed);
        const QString path = exportTo(*page, std::nullopt);
        QVERIFY(path.isEmpty());
        QVERIFY(QDir(m_folder->path()).entryList(QDir::Files).isEmpty());
        QVERIFY(!page->state()->isExporting());
        QVERIFY(!page->state()->showLoader());
        QVERIFY(!page->loaderLayer()->isVisible());
        QTRY_VERIFY(page->history()->exportButton()->isEnabled());
        QCOMPARE(failed.size(), 0);
    }

    // A name with "/" suggests a file name without it.
    void nameWithSlash()
    {
        setProfileField("demo", "name", "Alex/Morgan: \"AM\"");
        auto page = openPage();
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        dialogs.answer(std::nullopt);
        awaitTask(page->state()->exportPdf());
        QCOMPARE(dialogs.questions().at(0).path, m_folder->filePath("Alex_Morgan_ _AM_-report_140323"));
    }

    // ".pdf" is appended only when the file name does not end in it.
    void extension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "report" << "report.pdf";
        QTest::newRow("upper case kept") << "REPORT.PDF" << "REPORT.PDF";
        QTest::newRow("a folder named .pdf") << "x.pdf/report" << "x.pdf/report.pdf";
    }

    void extension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QDir(m_folder->path()).mkpath("x.pdf");
        auto page = openPage();
        QCOMPARE(exportTo(*page, m_folder->filePath(chosen)), m_folder->filePath(written));
        QVERIFY(QFile::exists(m_folder->filePath(written)));
    }

    // A report already there is replaced whole; a path that cannot be
    // written says so and leaves nothing behind.
    void replaceAndFailure()
    {
        const QString path = m_folder->filePath("old.pdf");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(2'000'000, 'x'));
        old.close();
        auto page = openPage();
        QCOMPARE(exportTo(*page, path), path);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        QVERIFY(!bytes.contains("xxxxxxxxxx"));

        QSignalSpy failed(page->state(), &ReportPageState::exportFailed);
        const QString nowhere = m_folder->filePath("missing/folder/report.pdf");
        exportTo(*page, nowhere);
        QCOMPARE(failed.size(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QVERIFY(!QFile::exists(nowhere));
        QVERIFY(!page->state()->isExporting());
        QVERIFY(!page->state()->showLoader());
    }

    // Without the chart on screen (the Journal tab shown), the tap starts
    // nothing.
    void noChartNoExport()
    {
        auto page = openPage();
        page->tabBar()->setCurrentIndex(1);
        FakeFileDialogs &dialogs = FakeFileDialogs::install();
        awaitTask(page->state()->exportPdf());
        QVERIFY(dialogs.questions().isEmpty());
        QVERIFY(!page->state()->isExporting());
    }
};

QTEST_MAIN(ReportExportTest)
#include "tst_reportexport.moc"
