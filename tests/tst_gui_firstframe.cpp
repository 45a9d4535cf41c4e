// The program's start-up as quorvantel runs it, under a real X server, in a
// process that links only what the host links (not AppCore, which holds all
// of App and the libraries it brings): the host's start-up code loads
// libApp.so from the build and runs it. What the process has loaded is read
// from /proc/self/maps while the window draws its first frame on the screen:
// the libraries that frame does without are not there yet, and they come
// right after it, without anything asked of the user; the splash screen then
// goes on to the sign-in page. A copy of the program whose part after the
// first frame cannot be loaded says why and ends.

#include "AppViewController.h"
#include "HostMainWindow.h"
#include "HostStartup.h"
#include "LoadedLibraries.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Reads the process's mappings at the main window's first paint on the
// screen, before anything queued by that frame runs.
class FirstFrameMaps : public QObject
{
public:
    HostMainWindow *window = nullptr;
    QByteArray maps;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (window && watched == window && event->type() == QEvent::Paint && window->isVisible() && maps.isEmpty())
            maps = memoryMaps();
        return false;
    }
};

} // namespace

class TestGuiFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void libraryComesAfterTheFirstFrame_data();
    void libraryComesAfterTheFirstFrame();
    void splashScreenGoesOnToSignIn();
    void brokenPartStopsTheProgram_data();
    void brokenPartStopsTheProgram();

private:
    std::unique_ptr<HostStartup> m_startup;
    FirstFrameMaps m_firstFrame;
};

void TestGuiFirstFrame::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ULVO_BINARY_DIR"), "run through CTest");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Nothing of App is in this process before the start-up loads it.
    QVERIFY(!libraryLoaded(QStringLiteral("libApp.so")));
    QVERIFY(!libraryLoaded(QStringLiteral("libAppCore.so")));

    qApp->installEventFilter(&m_firstFrame);
    m_startup = std::make_unique<HostStartup>(); // libApp.so beside the program, as quorvantel
    connect(m_startup.get(), &HostStartup::windowCreated, this,
            [this](HostMainWindow *window) { m_firstFrame.window = window; });
    QVERIFY2(m_startup->start(), "App did not load");
    QTRY_VERIFY_WITH_TIMEOUT(!m_firstFrame.maps.isEmpty(), 20000);
    QVERIFY(libraryLoaded(QStringLiteral("libApp.so"), m_firstFrame.maps));
}

void TestGuiFirstFrame::cleanupTestCase()
{
    qApp->removeEventFilter(&m_firstFrame);
    m_startup.reset();
}

void TestGuiFirstFrame::libraryComesAfterTheFirstFrame_data()
{
    // The libraries a bare Qt window lacks that App and the platform
    // services bring, and whether they come right after the first frame
    // (the platform services' own library comes when a service first needs
    // it). libuuid is not among them: a bare window loads it for X11's
    // session management.
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("rightAfter");
    QTest::newRow("App after its first frame") << "libAppAfterFirstFrame.so" << true;
    QTest::newRow("Qt Network") << "libQt6Network.so" << true;
    QTest::newRow("libproxy") << "libproxy.so" << true;
    QTest::newRow("GSSAPI") << "libgssapi_krb5.so" << true;
    QTest::newRow("Kerberos") << "libkrb5.so" << true;
    QTest::newRow("Kerberos crypto") << "libk5crypto.so" << true;
    QTest::newRow("Kerberos support") << "libkrb5support.so" << true;
    QTest::newRow("com_err") << "libcom_err.so" << true;
    QTest::newRow("keyutils") << "libkeyutils.so" << true;
    QTest::newRow("resolver") << "libresolv.so" << true;
    QTest::newRow("Qt Positioning") << "libQt6Positioning.so" << true;
    QTest::newRow("QCoro") << "libQCoro6Core.so" << true;
    QTest::newRow("libserialport") << "libserialport.so" << true;
    QTest::newRow("XInput") << "libXi.so" << true;
    QTest::newRow("X extensions") << "libXext.so" << true;
    QTest::newRow("platform services") << "libUlvoPlatformServices.so" << false;
}

void TestGuiFirstFrame::libraryComesAfterTheFirstFrame()
{
    QFETCH(QString, library);
    QFETCH(bool, rightAfter);
    QVERIFY2(!libraryLoaded(library, m_firstFrame.maps), qPrintable(library + " was loaded before the first frame"));
    if (rightAfter)
        QTRY_VERIFY2(libraryLoaded(library), qPrintable(library + " did not come after the first frame"));
}

void TestGuiFirstFrame::splashScreenGoesOnToSignIn()
{
    // Nothing stored: after its wait the splash screen opens the sign-in
    // page, from the part of App loaded after the first frame.
    QWidget *root = m_startup->window()->viewController()->rootView();
    QVERIFY(root);
    // The page is made before the page stack shows it. The way there reads
    // the stored session from the keyring, whose every question may take up
    // to its 10 s time-out on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(root->findChild<QWidget *>(QStringLiteral("LoginPage"))
                                 && root->findChild<QWidget *>(QStringLiteral("LoginPage"))->isVisible(),
                             60000);
}

void TestGuiFirstFrame::brokenPartStopsTheProgram_data()
{
    // What stands in the place of libAppAfterFirstFrame.so (nothing, or a
    // file of the build), the platform, and what the loader says.
    QTest::addColumn<QString>("standIn");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("reason");
    const QString bin = qEnvironmentVariable("ULVO_BINARY_DIR");
    const QString broken = qEnvironmentVariable("ULVO_BROKEN_PART_DIR");
    const QString noFile = QStringLiteral("Cannot load %1 - cannot open shared object file: No such file or directory");
    QTest::newRow("no file, a window on the screen") << QString() << "xcb" << noFile;
    QTest::newRow("no file, no screen") << QString() << "offscreen" << noFile;
    QTest::newRow("no entry point") << bin + "/libUlvoCharts.so" << "xcb"
                                    << "%1 has no ulvo_after_first_frame - undefined symbol: ulvo_after_first_frame";
    QTest::newRow("an undefined symbol") << broken + "/libulvo_stand_in_undefined.so" << "xcb"
                                         << "Cannot load %1 - undefined symbol: ulvo_stand_in_never_defined";
    QTest::newRow("a missing dependency")
        << broken + "/libulvo_stand_in_missing_dependency.so" << "xcb"
        << "Cannot load %1 - libulvo_stand_in_needed.so: cannot open shared object file: No such file or directory";
}

// A copy of the program whose part after the first frame is missing or
// cannot be loaded does not stay on its splash screen: it names the file and
// the loader's reason on the console and, over its window, in a message box,
// and ends with status 1 once that box is closed.
void TestGuiFirstFrame::brokenPartStopsTheProgram()
{
    QFETCH(QString, standIn);
    QFETCH(QString, platform);
    QFETCH(QString, reason);
    QTemporaryDir copy(QDir::tempPath() + QStringLiteral("/ulvo-brokenpart-XXXXXX"));
    QVERIFY(copy.isValid());
    const QDir bin(qEnvironmentVariable("ULVO_BINARY_DIR"));
    QVERIFY(QFile::copy(bin.filePath("quorvantel"), copy.filePath("quorvantel")));
    for (const QString &library : bin.entryList({QStringLiteral("lib*.so")}, QDir::Files))
        if (library != QLatin1String("libAppAfterFirstFrame.so"))
            QVERIFY(QFile::link(bin.filePath(library), copy.filePath(library)));
    const QString part = copy.filePath("libAppAfterFirstFrame.so");
    if (!standIn.isEmpty())
        QVERIFY(QFile::copy(standIn, part));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", copy.filePath("home")); // a launch of its own
    environment.insert("QT_QPA_PLATFORM", platform);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(copy.path());
    program.start(copy.filePath("quorvantel"), {});
    QVERIFY(program.waitForStarted(10000));
    auto stop = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    });

    const QString expected = reason.arg(part);
    QByteArray log;
    QTRY_VERIFY2_WITH_TIMEOUT((log += program.readAllStandardError()).contains(expected.toLocal8Bit()),
                              qPrintable(QString::fromLocal8Bit(log)), 60000);
    if (platform == QLatin1String("xcb")) {
        // The box is up and waits: given the keyboard (there is no window
        // manager to give it), Return presses its OK (again while the box is
        // still being made ready for the keyboard; xdotool may then complain
        // that the window is gone, or that the leader window cannot have it).
        // Its X windows (the box and the leader window Qt gives it) are
        // looked for again on each try: the first search may return as soon
        // as the leader window matches, before the box itself is there.
        const auto boxWindows = [&program] {
            QProcess search;
            search.start("xdotool", {"search", "--sync", "--onlyvisible", "--pid",
                                     QString::number(program.processId()), "--name", "^Ulvo cannot start$"});
            search.waitForFinished(20000);
            return QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        };
        QVERIFY(!boxWindows().isEmpty());
        QCOMPARE(program.state(), QProcess::Running);
        QDeadlineTimer answered(30000);
        while (program.state() != QProcess::NotRunning && !answered.hasExpired()) {
            for (const QString &window : boxWindows()) {
                for (const QStringList &arguments : {QStringList{"windowfocus", window}, QStringList{"key", "Return"}}) {
                    QProcess xdotool;
                    xdotool.start("xdotool", arguments);
                    QVERIFY(xdotool.waitForFinished(10000));
                }
            }
            program.waitForFinished(1000);
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 30000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    log += program.readAllStandardError();
    QCOMPARE(log.count(expected.toLocal8Bit()), 1);
}

int main(int argc, char **argv)
{
    // A home of our own: the autostart entry, the preferences and the caches.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/ulvo-firstframe-XXXXXX"));
    if (!home.isValid())
        return 2;
    for (const char *folder : {".cache", ".config", ".local/share"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(".cache").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(".local/share").toUtf8());
    qputenv("ULVO_SPLASH_DELAY_MS", "500");

    QApplication app(argc, argv);
    TestGuiFirstFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_firstframe.moc"
