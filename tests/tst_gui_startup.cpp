// The host program's start-up and App's start-up, in one process under a real
// X server: the host's start-up code loads App's code from the build (the
// library AppCore that this test links too, so that the test sees the same
// App), registers the platform services and runs App's main; then the window,
// launch at login and the shared app state are checked. A last case launches
// the real program, which loads libApp.so, twice.

#include "AppViewController.h"
#include "HostIcon.h"
#include "HostMainWindow.h"
#include "HostStartup.h"
#include "LoadedLibraries.h"
#include "TitleBar.h"
#include "TitleBarButton.h"

#include "global/AppFonts.h"
#include "global/AppModel.h"
#include "global/FirebaseOptionsDefault.h"
#include "main/AppMain.h"
#include "main/MyApp.h"
#include "main/ToastOverlay.h"
#include "pages/SplashScreen.h"
#include "platform/LaunchAtLogin.h"
#include "platform/api/FirebaseCorePlugin.h"
#include "platform/api/NativeToastPlugin.h"
#include "platform/api/PackageInfoPlugin.h"
#include "platform/api/WindowListener.h"
#include "platform/api/WindowManagerPlugin.h"
#include "platform/linux/FrameWindow.h"
#include "platform/linux/LinuxFirebaseAuthPlugin.h"
#include "platform/linux/LinuxFirebaseCorePlugin.h"
#include "platform/linux/LinuxPackageInfoPlugin.h"
#include "platform/linux/LinuxWindowFramePlugin.h"
#include "platform/linux/LinuxWindowManagerPlugin.h"
#include "widgets/Navigator.h"

#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qcorotask.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {
// The used plugins of the host's table, in its order.
const QStringList TableOrder{
    "window_frame",  "emoji_picker", "native_toast",   "firebase_auth",
    "firebase_core", "serial_port",  "geolocation",    "package_info",
    "path_provider", "shared_preferences", "url_launcher", "window_manager",
};
const QSize AppWindowSize(1550, 800);

// Builds the autostart entry's path from XDG_CONFIG_HOME as it is at the moment of the call, so a
// test that points the variable elsewhere gets the new path. If the variable is unset, the prefix
// is empty.
QString autostartEntry()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/quorvantel.desktop");
}

// Returns an empty string when the file cannot be opened, so a missing entry makes the callers'
// comparisons fail rather than throw.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// With MultilineOption, ^ and $ match at each line, so the first line that starts with Exec= is
// taken. For example, "[Desktop Entry]\nExec=/opt/q --hidden\n" gives "/opt/q --hidden". An entry
// with no Exec line gives an empty string.
QString execOf(const QString &entry)
{
    const QRegularExpression exec(QStringLiteral("^Exec=(.*)$"), QRegularExpression::MultilineOption);
    return exec.match(entry).captured(1);
}

// The weights of the screens' family that the font database has.
QList<int> interWeights()
{
    // Sorted so the callers can compare against ascending weight lists whatever order the font
    // database lists the styles in.
    QList<int> weights;
    for (const QString &style : QFontDatabase::styles(AppFonts::family()))
        weights << QFontDatabase::weight(AppFonts::family(), style);
    std::sort(weights.begin(), weights.end());
    return weights;
}

// Records, in order, what happens to the main window and App's root view.
class Journal : public QObject
{
public:
    // Entries are appended as they happen, so the tests can check the order of "root painted" and
    // "window shown".
    QStringList events;
    // Stays null until initTestCase stores the window after start() returns. Until then the filter
    // records nothing.
    HostMainWindow *window = nullptr;
    int rootPaints = 0;
    QString emulatorRootAtFirstPaint;
    // This and the other first-paint flags start at the value the tests reject, so a first paint
    // that never happened fails the check instead of passing it.
    bool autostartEntryAtFirstPaint = true;
    bool autostartFolderAtFirstPaint = true;
    bool exposed = false;
    // Defaults to true for the same reason: the test expects false, and only an observed expose
    // can make it so.
    bool autostartEntryWhenExposed = true;
    QList<int> weightsAtFirstFrame;
    // The title's font as the title bar first drew it.
    QString titleFamilyAtFirstPaint;
    // -1 marks that the title bar was never painted, so the weight check fails.
    int titleWeightAtFirstPaint = -1;

protected:
    // Installed on the whole application, so it sees every object's events. It only observes.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!window)
            return false;
        if (watched == window && event->type() == QEvent::Show)
            events << QStringLiteral("window shown");
        // The exposed flag makes this one-shot: only the window's first expose records whether the
        // entry exists.
        if (!exposed && event->type() == QEvent::Expose && watched == window->windowHandle()) {
            exposed = true;
            autostartEntryWhenExposed = QFile::exists(autostartEntry());
        }
        // An empty family means the title bar has not been painted yet, so only its first paint is
        // recorded.
        if (event->type() == QEvent::Paint && watched == window->titleBar() && titleFamilyAtFirstPaint.isEmpty()) {
            const QFontInfo title(window->titleBar()->titleFont());
            titleFamilyAtFirstPaint = title.family();
            titleWeightAtFirstPaint = title.weight();
        }
        if (event->type() == QEvent::Paint) {
            QWidget *root = window->viewController()->rootView();
            auto *widget = qobject_cast<QWidget *>(watched);
            // A paint of the root view or of any widget inside it counts as the root being
            // painted. rootPaints++ == 0 is true only for the first such paint.
            if (root && widget && (widget == root || root->isAncestorOf(widget))) {
                if (rootPaints++ == 0) {
                    events << QStringLiteral("root painted");
                    weightsAtFirstFrame = interWeights();
                    auto auth = PluginRegistry::instance().get<LinuxFirebaseAuthPlugin>(
                        FirebaseAuthPlugin::pluginName());
                    // A missing auth plugin leaves an empty string, which fails the emulator
                    // check.
                    emulatorRootAtFirstPaint = auth ? auth->serviceRoot() : QString();
                    // Start-up has run all its steps by now.
                    autostartEntryAtFirstPaint = QFile::exists(autostartEntry());
                    // Records whether the autostart folder existed, not just the entry, so the
                    // test can tell that nothing at all was written before the first frame.
                    autostartFolderAtFirstPaint = QFileInfo::exists(QFileInfo(autostartEntry()).path());
                }
            }
        }
        // Always false, so every event still reaches its target.
        return false;
    }
};

// Counts close notifications. The close test adds one instance twice and expects a count of 1.
class CountingListener : public WindowListener
{
public:
    int closes = 0;
    void onWindowClose() override { ++closes; }
};

// A view of our own for App's main, with its own registry.
class StubView : public AppView
{
public:
    // Gives App's main a window of its own, so a failing start-up cannot touch the host's window.
    StubView()
        : window(std::make_unique<FrameWindow>())
    {
    }
    // Returns this view's own registry, not PluginRegistry::instance(). failedStepStopsStartup can
    // then leave services out without disturbing the running App.
    PluginRegistry &registry() override { return plugins; }
    QWidget *hostWindow() const override { return window.get(); }
    // Takes ownership of the view; reset() deletes any previous root.
    void setRootView(QWidget *view) override { root.reset(view); }
    QWidget *rootView() const override { return root.get(); }
    // Always false: this view never reports a drawn frame.
    bool hasDrawnFirstFrame() const override { return false; }

    // Filled by failedStepStopsStartup's add helper, which skips the names a row lists as missing.
    PluginRegistry plugins;
    std::unique_ptr<FrameWindow> window;
    std::unique_ptr<QWidget> root;
};

using Step = std::function<void(AppModel &)>;

// QCoro::waitFor never returns when the task raises (QCoro 0.8): wait for a
// wrapper that keeps the exception, then raise it here.
void await(QCoro::Task<void> task)
{
    // Set only if the inner task threw. The wrapper always finishes, so waitFor returns.
    std::exception_ptr error;
    // The task is moved into the wrapper and the exception_ptr is bound by reference, so the
    // wrapper can hand the caught exception back here.
    QCoro::waitFor([](QCoro::Task<void> inner, std::exception_ptr &caught) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
            caught = std::current_exception();
        }
    }(std::move(task), error));
    // Rethrowing in the caller's frame lets try/catch and QVERIFY_THROWS_EXCEPTION in the tests
    // see the coroutine's exception.
    if (error)
        std::rethrow_exception(error);
}
} // namespace

// Lets a Step be stored in a QTest data column, as appModelNotifies_data does.
Q_DECLARE_METATYPE(Step)

class TestGuiStartup : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs initTestCase first and cleanupTestCase last. The slots in between run in the
    // order declared, all against the one host window started here.
    void initTestCase();

    // Tests that change the window's size, position, title or the autostart set-up put it back, so
    // the later tests see the state start-up left.
    void hostRegistersPluginsInTableOrderBeforeAppRuns();
    void windowKeepsItsFrameUntilAppSizesIt();
    void windowOpensAfterTheFirstFrameCentredAtItsSize();
    void fontsNotDrawnFirstComeOnceTheFrameIsOnScreen();
    void iconIsDrawnByTheBuild_data();
    void iconIsDrawnByTheBuild();
    void titleIsShownWholeInTheShippedFace_data();
    void titleIsShownWholeInTheShippedFace();
    void longTitleIsElidedBeforeTheButtons();
    void firstScreenLoadsNoOnDemandLibrary_data();
    void firstScreenLoadsNoOnDemandLibrary();
    void windowRefusesToShrink_data();
    void windowRefusesToShrink();
    void edgeDragResizesDownToTheMinimum();
    void titleBarDragMovesTheWindow();
    void rootViewHoldsSplashScreenAloneAndOneModel();
    void firebaseUsesTheDefaultSetAndTheEmulator();
    void toastsShowAboveThePage();

    void startupWritesNoAutostartEntryAndEnablingWritesIt();
    void autostartExecIsQuoted_data();
    void autostartExecIsQuoted();
    void enablingFailsWhereTheFolderCannotBeMade();

    void appModelNotifies_data();
    void appModelNotifies();

    void failedStepStopsStartup_data();
    void failedStepStopsStartup();

    void secondLaunchShowsTheRunningOne();
    void closingTheWindowKeepsTheProgramRunning();

    void cleanupTestCase();

private:
    // Owns the host start-up, and through it the window that every test after initTestCase
    // inspects.
    std::unique_ptr<HostStartup> m_startup;
    Journal m_journal;
    // Filled by the appStarting signal, which initTestCase connects only after start() returns.
    QStringList m_orderWhenAppStarted;
    QStringList m_orderAtBaseWakeUp;
    QRect m_frameAfterWakeUp;
    bool m_framelessAfterWakeUp = false;
    // This and m_appStartedDuringWakeUp default to the values the tests reject, so they pass only
    // if the snapshot taken in initTestCase says otherwise.
    bool m_visibleAfterWakeUp = true;
    bool m_appStartedDuringWakeUp = true;
};

void TestGuiStartup::initTestCase()
{
    // The binary folder that holds libAppCore.so and the program comes from CTest's environment.
    QVERIFY2(qEnvironmentVariableIsSet("ULVO_BINARY_DIR"), "run through CTest");
    // The window checks need a real X server through the xcb platform.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));

    // Settings of the build that this run can recognise.
    qputenv("ULVO_FIREBASE_APP_ID", "1:555:linux:default");
    qputenv("ULVO_FIREBASE_DATABASE_URL", "https://demo-ulvo.example.test");
    qputenv("ULVO_FIREBASE_MEASUREMENT_ID", "G-TEST");
    qputenv("ULVO_FIREBASE_MACOS_APP_ID", "1:555:macos:other");
    qputenv("ULVO_AUTH_EMULATOR", "127.0.0.1:9555");

    // Starting from an empty global registry means registrationOrder() lists only what the host
    // registers.
    PluginRegistry::instance().clear();
    // Installed before start() so the journal is in place. It records only once its window is set
    // below.
    qApp->installEventFilter(&m_journal);
    // Loads App's code from the build's libAppCore.so, the same library this test links, so the
    // test sees the same App.
    m_startup = std::make_unique<HostStartup>(QDir(qEnvironmentVariable("ULVO_BINARY_DIR")).filePath("libAppCore.so"));

    // Observe the window while it wakes.
    connect(m_startup.get(), &HostStartup::windowCreated, this, [this](HostMainWindow *window) {
        connect(window, &FrameWindow::awoken, this,
                [this] { m_orderAtBaseWakeUp = PluginRegistry::instance().registrationOrder(); });
    });
    QVERIFY2(m_startup->start(), "App did not load");
    HostMainWindow *window = m_startup->window();
    m_journal.window = window;
    // These four snapshots are taken right after start() returns.
    // windowKeepsItsFrameUntilAppSizesIt and hostRegistersPluginsInTableOrderBeforeAppRuns check
    // them.
    m_frameAfterWakeUp = window->geometry();
    m_framelessAfterWakeUp = window->windowFlags().testFlag(Qt::FramelessWindowHint);
    m_visibleAfterWakeUp = window->isVisible();
    m_appStartedDuringWakeUp = window->viewController()->hasAppStarted();
    // Connected only after start(). It can catch the signal only because App has not started by
    // then, which the snapshot above records.
    connect(window->viewController(), &AppViewController::appStarting, this,
            [this] { m_orderWhenAppStarted = PluginRegistry::instance().registrationOrder(); });

    // Showing happens later, in the event loop, so this waits up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 20000);
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestGuiStartup::cleanupTestCase()
{
    // Stops the journal from seeing events once the tests are done.
    qApp->removeEventFilter(&m_journal);
}

void TestGuiStartup::hostRegistersPluginsInTableOrderBeforeAppRuns()
{
    // Every used plugin once, in the table's order, before the base wake-up
    // and before App's main.
    QCOMPARE(m_orderAtBaseWakeUp, TableOrder);
    // Three snapshots must match the table: at the base wake-up, when App started, and now. This
    // means no plugin was added later or registered twice.
    QCOMPARE(m_orderWhenAppStarted, TableOrder);
    QCOMPARE(PluginRegistry::instance().registrationOrder(), TableOrder);
    // App had not started when start() returned, but it has by the time the tests run.
    QVERIFY(!m_appStartedDuringWakeUp);
    QVERIFY(m_startup->window()->viewController()->hasAppStarted());
}

void TestGuiStartup::windowKeepsItsFrameUntilAppSizesIt()
{
    // On return from start() the window still had the host's initial frame, was frameless and was
    // hidden.
    QCOMPARE(m_frameAfterWakeUp, HostMainWindow::InitialFrame);
    QVERIFY(m_framelessAfterWakeUp);
    QVERIFY(!m_visibleAfterWakeUp);
}

void TestGuiStartup::windowOpensAfterTheFirstFrameCentredAtItsSize()
{
    HostMainWindow *window = m_startup->window();
    // The splash screen was drawn (off screen) before the window was shown,
    // and the window was shown once.
    QVERIFY(m_journal.events.size() >= 2);
    // The first two journal entries show the root was painted before the window was shown.
    QCOMPARE(m_journal.events.mid(0, 2), (QStringList{"root painted", "window shown"}));
    // A second show entry would mean the window was shown twice.
    QCOMPARE(m_journal.events.count("window shown"), 1);
    QVERIFY(window->viewController()->hasDrawnFirstFrame());

    QCOMPARE(window->size(), AppWindowSize);
    QCOMPARE(window->frameGeometry().size(), AppWindowSize);
    // The minimum equals the opening size, on both the widget and its native window.
    QCOMPARE(window->minimumSize(), AppWindowSize);
    QCOMPARE(window->windowHandle()->minimumSize(), AppWindowSize);
    const QRect area = window->screen()->availableGeometry();
    // The centring check below assumes a 1920×1080 available area.
    QCOMPARE(area.size(), QSize(1920, 1080));
    // For example, (1920 − 1550) / 2 = 185 and (1080 − 800) / 2 = 140, so the frame's top-left is
    // the area's origin plus (185, 140).
    QCOMPARE(window->frameGeometry().topLeft(),
             QPoint(area.x() + (area.width() - 1550) / 2, area.y() + (area.height() - 800) / 2));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ulvo"));
    QCOMPARE(window->titleBar()->title(), QStringLiteral("Ulvo"));
}

void TestGuiStartup::fontsNotDrawnFirstComeOnceTheFrameIsOnScreen()
{
    // The first frame registers only the face it draws with (the title's
    // semi-bold); the others are registered once the splash screen is on the
    // screen, while it is still the only page.
    QCOMPARE(m_journal.weightsAtFirstFrame, QList<int>{QFont::DemiBold});
    QTRY_COMPARE(interWeights(),
                 (QList<int>{QFont::Light, QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}));
    QWidget *root = m_startup->window()->viewController()->rootView();
    // The splash screen is still the only page; no login page exists yet.
    QVERIFY(root->findChild<SplashScreen *>());
    QVERIFY(!root->findChild<QWidget *>(QStringLiteral("LoginPage")));
    QCOMPARE(QApplication::font().family(), AppFonts::family());
}

void TestGuiStartup::iconIsDrawnByTheBuild_data()
{
    // One row per size in HostIcon::Sizes, tagged with the size.
    QTest::addColumn<int>("size");
    for (const int size : HostIcon::Sizes)
        QTest::addRow("%d", size) << size;
}

void TestGuiStartup::iconIsDrawnByTheBuild()
{
    // The window's icon comes drawn by the build, and it is what drawing it
    // here gives.
    QFETCH(int, size);
    // The build puts a drawn pixmap for each size into the resources.
    QVERIFY(QFile::exists(QStringLiteral(":/host-icon/%1.pix").arg(size)));
    const QImage carried = HostIcon::icon().pixmap(QSize(size, size)).toImage();
    const QImage drawn = HostIcon::pixmap(size).toImage();
    QCOMPARE(carried.size(), QSize(size, size));
    QCOMPARE(carried.format(), drawn.format());
    // The carried icon must equal, pixel for pixel, what drawing it at run time gives.
    QCOMPARE(carried, drawn);
    // The window's own icon at that size must be the same picture.
    QCOMPARE(m_startup->window()->windowIcon().pixmap(QSize(size, size)).toImage(), drawn);
}

namespace {
// The columns of the title bar's text box that the title inked, in
// device-independent pixels from the box's left, drawn at the screen scale.
struct Ink
{
    // -1 in both fields means no column differed from the background.
    qreal left = -1;
    qreal right = -1;
};

// Renders the bar off screen at the given pixel ratio and scans the text box column by column for
// pixels that differ from the background.
Ink titleInk(TitleBar *bar, qreal ratio)
{
    // For example, at a ratio of 1.25 a 1550-wide bar becomes an image 1938 pixels wide (1937.5
    // rounded). The device pixel ratio keeps render() in device-independent coordinates.
    QImage image((QSizeF(bar->size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    bar->render(&image);
    const QRect box = bar->textBox();
    // Converts the text box to image pixels: the left edge is rounded, and the width and height
    // are truncated.
    const QRect pixels(qRound(box.left() * ratio), 0, int(box.width() * ratio), int(box.height() * ratio));
    // The background is sampled at the top of the box's last pixel column, so that pixel is taken
    // as unpainted.
    const QRgb background = image.pixel(pixels.right(), 0);
    Ink ink;
    // Each column stops at its first differing pixel. left is set once; right moves with each
    // inked column.
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            if (image.pixel(x, y) != background) {
                if (ink.left < 0)
                    ink.left = (x - pixels.left()) / ratio;
                ink.right = (x + 1 - pixels.left()) / ratio;
                break;
            }
        }
    }
    return ink;
}
} // namespace

void TestGuiStartup::titleIsShownWholeInTheShippedFace_data()
{
    QTest::addColumn<qreal>("ratio");
    // Tags come out as "100 %", "125 %" and so on, from the ratio times 100, rounded.
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0})
        QTest::addRow("%d %%", qRound(ratio * 100)) << ratio;
}

void TestGuiStartup::titleIsShownWholeInTheShippedFace()
{
    // The first frame's title is in the program's semi-bold face (this
    // machine's only fonts are of other families), and at every screen scale
    // the title bar shows the whole title, as wide as its letters' ink.
    QCOMPARE(m_journal.titleFamilyAtFirstPaint, AppFonts::family());
    QCOMPARE(m_journal.titleWeightAtFirstPaint, int(QFont::DemiBold));
    QFETCH(qreal, ratio);
    TitleBar *bar = m_startup->window()->titleBar();
    QCOMPARE(bar->title(), QStringLiteral("Ulvo"));
    // The tight bounding rect is the extent of the letters' ink, which the rendered ink is
    // compared against.
    const QRectF letters = QFontMetricsF(bar->titleFont()).tightBoundingRect(bar->title());
    const Ink ink = titleInk(bar, ratio);
    QVERIFY2(ink.left >= 0, "no title drawn");
    // The ink may start up to 1.5 pixels from where the letters' rect starts. Its width may differ
    // by up to 2 pixels, which allows for rounding at fractional ratios.
    QVERIFY2(qAbs(ink.left - letters.left()) <= 1.5, qPrintable(QString::number(ink.left)));
    QVERIFY2(qAbs((ink.right - ink.left) - letters.width()) <= 2,
             qPrintable(QStringLiteral("ink %1, letters %2").arg(ink.right - ink.left).arg(letters.width())));
}

void TestGuiStartup::longTitleIsElidedBeforeTheButtons()
{
    // A title wider than the bar ends in an ellipsis inside its box, short
    // of the buttons.
    HostMainWindow *window = m_startup->window();
    TitleBar *bar = window->titleBar();
    const QString shown = window->windowTitle();
    // The guard restores the title even when a failed check returns early, so later tests still
    // see "Ulvo".
    const auto restore = qScopeGuard([&] { window->setWindowTitle(shown); });
    window->setWindowTitle(QString(400, QLatin1Char('W')));
    QCOMPARE(bar->title(), QString(400, QLatin1Char('W')));
    const Ink ink = titleInk(bar, 1.0);
    QVERIFY(ink.left >= 0);
    // The elided text must end inside the box.
    QVERIFY2(ink.right <= bar->textBox().width(), qPrintable(QString::number(ink.right)));
    // It must also end within two W advances of the box's right edge, so the text is not cut much
    // shorter than the room it has.
    QVERIFY2(ink.right >= bar->textBox().width() - 2 * QFontMetrics(bar->titleFont()).horizontalAdvance(QChar(u'W')),
             qPrintable(QString::number(ink.right)));
    // The box itself ends before the minimise button starts, so the text never runs under the
    // buttons.
    QVERIFY(bar->textBox().right() < bar->minimizeButton()->geometry().left());
}

void TestGuiStartup::firstScreenLoadsNoOnDemandLibrary_data()
{
    // One row per library that the first screen must leave unloaded.
    QTest::addColumn<QString>("library");
    QTest::newRow("phone numbers") << "libUlvoPhoneNumbers.so";
    QTest::newRow("libphonenumber") << "libphonenumber.so";
    QTest::newRow("protobuf") << "libprotobuf.so";
    QTest::newRow("charts") << "libUlvoCharts.so";
    QTest::newRow("keychain") << "libUlvoKeychain.so";
    QTest::newRow("qtkeychain") << "libqt6keychain.so";
}

void TestGuiStartup::firstScreenLoadsNoOnDemandLibrary()
{
    // What the splash screen does not use stays on disk until a later screen
    // asks for it.
    QFETCH(QString, library);
    // The library's name is the failure message, so a failure shows which one was loaded.
    QVERIFY2(!libraryLoaded(library), qPrintable(library));
}

void TestGuiStartup::windowRefusesToShrink_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("expected");
    // Each dimension is held to the minimum on its own. 900×900 keeps its height of 900, but its
    // width is raised to 1550.
    QTest::newRow("smaller both ways") << QSize(1000, 600) << AppWindowSize;
    QTest::newRow("one pixel narrower") << QSize(1549, 800) << AppWindowSize;
    QTest::newRow("one pixel lower") << QSize(1550, 799) << AppWindowSize;
    QTest::newRow("narrower but taller") << QSize(900, 900) << QSize(1550, 900);
    QTest::newRow("larger") << QSize(1600, 850) << QSize(1600, 850);
}

void TestGuiStartup::windowRefusesToShrink()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, expected);
    HostMainWindow *window = m_startup->window();
    window->resize(asked);
    // The widget's size is set at once. The native window follows later, so its check retries.
    QCOMPARE(window->size(), expected);
    QTRY_COMPARE(window->windowHandle()->size(), expected);
    // Restores the opening size before the next row.
    window->resize(AppWindowSize);
    QTRY_COMPARE(window->windowHandle()->size(), AppWindowSize);
}

void TestGuiStartup::edgeDragResizesDownToTheMinimum()
{
    HostMainWindow *window = m_startup->window();
    QWindow *handle = window->windowHandle();
    const QPoint origin = window->pos();
    // Moves, presses, moves and releases in the native window's coordinates, as a pointer drag
    // would.
    const auto drag = [handle](QPoint from, QPoint to) {
        QTest::mouseMove(handle, from);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, to);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    };
    // Half the window's 800-pixel height, well away from the corners.
    const int y = 400;

    // Outwards from the right edge: wider. (The pointer leaves the window.)
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Mouse event at .* occurs outside target window"));
    // From x 1548, inside the right edge, 100 pixels outwards makes the window 1650 wide.
    drag(QPoint(1548, y), QPoint(1648, y));
    QTRY_COMPARE(window->size(), QSize(1650, 800));

    // Inwards past the minimum: stops at it.
    drag(QPoint(1648, y), QPoint(1248, y));
    QTRY_COMPARE(window->size(), AppWindowSize);
    QCOMPARE(window->pos(), origin);

    // From the left edge inwards: neither smaller nor moved.
    drag(QPoint(1, y), QPoint(201, y));
    QCOMPARE(window->size(), AppWindowSize);
    QCOMPARE(window->pos(), origin);

    // Away from the edges a drag resizes nothing.
    drag(QPoint(700, y), QPoint(300, y));
    QCOMPARE(window->size(), AppWindowSize);
    QCOMPARE(window->pos(), origin);
}

void TestGuiStartup::titleBarDragMovesTheWindow()
{
    HostMainWindow *window = m_startup->window();
    TitleBar *bar = window->titleBar();
    const QPoint origin = window->pos();
    // Grabs the title bar at x 400, halfway down its height, away from the buttons.
    const QPoint grab(400, TitleBar::Height / 2);

    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    QTest::mouseMove(bar, grab + QPoint(60, 40));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grab + QPoint(60, 40));
    // The window moves by the same (60, 40) that the pointer moved.
    QTRY_COMPARE(window->pos(), origin + QPoint(60, 40));

    // Back to where App put it.
    window->move(origin);
    QTRY_COMPARE(window->pos(), origin);
}

void TestGuiStartup::rootViewHoldsSplashScreenAloneAndOneModel()
{
    // The root view must be App's MyApp, and the only instance.
    auto *app = qobject_cast<MyApp *>(m_startup->window()->viewController()->rootView());
    QVERIFY(app);
    QCOMPARE(MyApp::instance(), app);
    QCOMPARE(app->windowTitle(), QStringLiteral("Ulvo"));
    QCOMPARE(Navigator::root(), app->navigator());
    QCOMPARE(app->navigator()->pageCount(), 1);
    auto *splash = qobject_cast<SplashScreen *>(app->navigator()->topPage());
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    // MyApp::of finds the app from the splash page, and the page sees the same single model.
    QCOMPARE(MyApp::of(splash), app);
    AppModel *model = app->model();
    QVERIFY(model);
    QCOMPARE(MyApp::of(splash)->model(), model);
}

void TestGuiStartup::firebaseUsesTheDefaultSetAndTheEmulator()
{
    auto core = PluginRegistry::instance().get<FirebaseCorePlugin>();
    QVERIFY(core);
    const auto options = core->defaultAppOptions();
    QVERIFY(options.has_value());
    // Besides matching firebaseOptionsDefault(), the fields must carry the values initTestCase put
    // in the environment.
    QCOMPARE(*options, firebaseOptionsDefault());
    QCOMPARE(options->appId, QStringLiteral("1:555:linux:default"));
    QCOMPARE(options->databaseURL, QStringLiteral("https://demo-ulvo.example.test"));
    QCOMPARE(options->measurementId, QStringLiteral("G-TEST"));
    // ULVO_FIREBASE_PROJECT_ID is not among the variables initTestCase sets.
    QCOMPARE(options->projectId, QStringLiteral("demo-ulvo"));

    // Pointed at the emulator before the splash screen was drawn.
    QCOMPARE(m_journal.emulatorRootAtFirstPaint,
             QStringLiteral("http://127.0.0.1:9555/identitytoolkit.googleapis.com/v1/"));
}

void TestGuiStartup::toastsShowAboveThePage()
{
    HostMainWindow *window = m_startup->window();
    auto *app = qobject_cast<MyApp *>(window->viewController()->rootView());
    ToastOverlay *toast = app->toast();
    // A 60-second toast stays up for all the checks below.
    toast->showToast(QStringLiteral("Reading saved"), 60000);
    QVERIFY(toast->isShowingToast());
    QCOMPARE(toast->currentText(), QStringLiteral("Reading saved"));
    // Over the whole window, above everything else in it, drawn over the page.
    QCOMPARE(toast->parentWidget(), static_cast<QWidget *>(window));
    // The overlay is a child of the window and covers its whole rect.
    QCOMPARE(toast->geometry(), window->rect());
    const QRect note = toast->noteRect();
    const QImage picture = window->grab().toImage();
    // Four pixels inside the note's left edge, at its vertical centre, must be dark. Four pixels
    // outside must be light, which is the page showing around it.
    const QColor middle = picture.pixelColor(note.left() + 4, note.center().y());
    QVERIFY2(middle.lightness() < 80, qPrintable(middle.name()));
    QVERIFY(picture.pixelColor(note.left() - 4, note.center().y()).lightness() > 200);
    // A new toast replaces the text at once. Its 10 ms duration then hides the overlay.
    toast->showToast(QStringLiteral("Second"), 10);
    QCOMPARE(toast->currentText(), QStringLiteral("Second"));
    QTRY_VERIFY(!toast->isVisible());

    // The desktop's own toast: one at a time.
    auto native = PluginRegistry::instance().get<NativeToastPlugin>();
    native->showToast(QStringLiteral("First"));
    native->showToast(QStringLiteral("Copied"));
    QStringList shown;
    // Collects visible top-level labels. After two calls, only the second toast's label may be
    // showing.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *label = qobject_cast<QLabel *>(top); label && label->isVisible())
            shown << label->text();
    }
    QCOMPARE(shown, QStringList{"Copied"});
}

void TestGuiStartup::startupWritesNoAutostartEntryAndEnablingWritesIt()
{
    // Set up by start-up, but nothing written until the splash screen was
    // drawn on screen (the splash screen itself enables it then): writing it
    // does not hold up the window.
    const QString path = autostartEntry();
    // Start-up set launch at login up with this path, but wrote nothing.
    QVERIFY(LaunchAtLogin::isSetUp());
    QCOMPARE(LaunchAtLogin::entryPath(), path);
    // Neither the entry nor its folder existed at the first paint or at the first expose.
    QVERIFY(!m_journal.autostartEntryAtFirstPaint);
    QVERIFY(!m_journal.autostartFolderAtFirstPaint);
    QVERIFY(m_journal.exposed);
    QVERIFY(!m_journal.autostartEntryWhenExposed);
    // The splash screen enables it once it is on screen, so the file appears later.
    QTRY_VERIFY(QFile::exists(path));

    await(LaunchAtLogin::enable());
    const QString written = readFile(path);
    QVERIFY(written.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QVERIFY(written.contains(QStringLiteral("\nType=Application\n")));
    QVERIFY(written.contains(QStringLiteral("\nName=quorvantel\n")));
    // The Exec line is this process's own executable path.
    QCOMPARE(execOf(written), QCoreApplication::applicationFilePath());
    QVERIFY(QCoro::waitFor(LaunchAtLogin::isEnabled()));
    // The owner's only: the entry, and the folder that enabling made.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    // The mask leaves out Qt's ReadUser-style bits. The result must be exactly owner read and
    // write: no execute and nothing for group or others.
    QCOMPARE(QFileInfo(path).permissions() & (others | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
             QFile::ReadOwner | QFile::WriteOwner);
    // The autostart folder that enabling made must give nothing to group or others.
    QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & others, QFile::Permissions());

    // Enabling again rewrites the entry.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Replaces the entry with foreign content.
        file.write("[Desktop Entry]\nExec=/somewhere/else\n");
    }
    // Adds a read bit for others, so the second enable has both content and permissions to undo.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // Enabling again must restore the exact text written before and drop the others' bit.
    await(LaunchAtLogin::enable());
    QCOMPARE(readFile(path), written);
    QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());
}

void TestGuiStartup::autostartExecIsQuoted_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("exec");
    // Each row gives the program, the arguments and the Exec value expected.
    QTest::newRow("plain") << "/opt/ulvo/quorvantel" << QStringList() << "/opt/ulvo/quorvantel";
    // A blank in the path means the value is quoted; a plain path is left bare.
    QTest::newRow("blank") << "/opt/my apps/quorvantel" << QStringList() << "\"/opt/my apps/quorvantel\"";
    // A percent sign is doubled.
    QTest::newRow("percent") << "/opt/100%/quorvantel" << QStringList() << "/opt/100%%/quorvantel";
    // Inside quotes, $ and " each get a backslash, and that backslash is itself doubled in the
    // file. For example, /opt/$x"y/q becomes "/opt/\\$x\\"y/q".
    QTest::newRow("dollar and quote") << "/opt/$x\"y/q" << QStringList() << "\"/opt/\\\\$x\\\\\"y/q\"";
    // A single backslash in the path becomes four in the file.
    QTest::newRow("backslash") << "/opt/a\\b/q" << QStringList() << "\"/opt/a\\\\\\\\b/q\"";
    // Arguments follow the program; an argument with a blank is quoted on its own.
    QTest::newRow("arguments") << "/opt/q" << QStringList{"--hidden", "two words"}
                               << "/opt/q --hidden \"two words\"";
}

void TestGuiStartup::autostartExecIsQuoted()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, exec);
    const QString appPath = QCoreApplication::applicationFilePath();
    // Sets up with the row's program and arguments, then writes the entry so its Exec line can be
    // read back.
    LaunchAtLogin::setup(QStringLiteral("quorvantel"), program, arguments);
    await(LaunchAtLogin::enable());
    QCOMPARE(execOf(readFile(autostartEntry())), exec);
    // Sets up with this process's path again and rewrites the entry, so later tests see the real
    // one.
    LaunchAtLogin::setup(QStringLiteral("quorvantel"), appPath);
    await(LaunchAtLogin::enable());
}

void TestGuiStartup::enablingFailsWhereTheFolderCannotBeMade()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A plain file stands where the config folder would be, so no autostart folder can be made
    // below it.
    const QString blocker = dir.filePath(QStringLiteral("config"));
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where the folder should be
    }
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
    bool raised = false;
    try {
        await(LaunchAtLogin::enable());
    } catch (const std::runtime_error &error) {
        // Counts the failure only if its message mentions autostart.
        raised = QString::fromUtf8(error.what()).contains(QStringLiteral("autostart"));
    }
    // The environment is restored before the check, so a failing QVERIFY does not leave the
    // variable pointing at the file.
    qputenv("XDG_CONFIG_HOME", config);
    QVERIFY(raised);

    // Before set-up there is nothing to enable.
    LaunchAtLogin::setup({}, {});
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(LaunchAtLogin::enable()));
    // Restores the set-up for the tests that follow.
    LaunchAtLogin::setup(QStringLiteral("quorvantel"), QCoreApplication::applicationFilePath());
}

void TestGuiStartup::appModelNotifies_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<bool>("initialAfter");
    // Rows marked true expect the debug message that logging out prints.
    QTest::addColumn<bool>("loggedOut"); // prints "inside"

    // Moves the model away from its initial state through three setters and eleven text fields.
    const auto showReadings = [](AppModel &m) {
        m.setSelectedIndex(2);
        m.setAppbarTitle(QStringLiteral("Community"));
        m.setSubMenuTitle(QStringLiteral("Heart Rate"));
        for (QString *text : {&m.liveHeartRate, &m.heartRateLowest, &m.heartRateAverage, &m.heartRateHighest,
                              &m.topSedentary, &m.liveSpo2, &m.spo2Lowest, &m.spo2Average, &m.spo2Highest,
                              &m.heartRateUpdatedText, &m.spo2UpdatedText})
            *text = QStringLiteral("42");
    };
    // Notifications counted after the readings were shown.
    QTest::newRow("logout after readings") << Step([=](AppModel &m) {
        showReadings(m);
        m.setIsLoggedIn(false);
    }) << 4 << true << true;
    // Setting true also resets the model to its initial state.
    QTest::newRow("isLoggedIn true resets too") << Step([=](AppModel &m) {
        showReadings(m);
        m.setIsLoggedIn(true);
    }) << 4 << true << true;
    QTest::newRow("same sub-menu title twice") << Step([](AppModel &m) {
        m.setSubMenuTitle(QStringLiteral("Live"));
        m.setSubMenuTitle(QStringLiteral("Live"));
    }) << 2 << true << false;
    QTest::newRow("unchanged index") << Step([](AppModel &m) { m.setSelectedIndex(0); }) << 1 << true << false;
    QTest::newRow("app bar title") << Step([](AppModel &m) { m.setAppbarTitle(QStringLiteral("Expert")); }) << 1
                                   << false << false;
    QTest::newRow("display text") << Step([](AppModel &m) { m.liveHeartRate = QStringLiteral("72"); }) << 0
                                  << false << false;
    // Three notifications are all from showReadings. The reset() call adds none, yet the state is
    // back to initial.
    QTest::newRow("reset alone") << Step([=](AppModel &m) {
        showReadings(m);
        m.reset();
    }) << 3 << true << false;
}

void TestGuiStartup::appModelNotifies()
{
    QFETCH(Step, step);
    QFETCH(int, notifications);
    QFETCH(bool, initialAfter);
    QFETCH(bool, loggedOut);

    // A model of the test's own, not the running App's, so the rows cannot disturb the splash
    // screen.
    AppModel model;
    QVERIFY(!model.touchMode.has_value());
    int count = 0;
    QStringList seen; // what the listeners saw, in the order they were told
    // The first listener counts and records the sub-menu title at each notification. The second
    // only marks that it ran after the first.
    connect(&model, &AppModel::changed, this, [&] {
        ++count;
        seen << QStringLiteral("first:") + model.subMenuTitle();
    });
    connect(&model, &AppModel::changed, this, [&] { seen << QStringLiteral("second"); });
    if (loggedOut)
        QTest::ignoreMessage(QtDebugMsg, "inside");
    step(model);
    QCOMPARE(count, notifications);
    // Notifications come in pairs, first then second, in connection order.
    for (int i = 0; i < seen.size(); i += 2) {
        QVERIFY(seen.at(i).startsWith(QStringLiteral("first:")));
        QCOMPARE(seen.at(i + 1), QStringLiteral("second"));
    }
    if (loggedOut) // the listeners already saw the initial state
        QCOMPARE(seen.at(seen.size() - 2), QStringLiteral("first:Live"));
    if (initialAfter) {
        QCOMPARE(model.selectedIndex(), 0);
        QCOMPARE(model.appbarTitle(), QStringLiteral("Readings"));
        QCOMPARE(model.subMenuTitle(), QStringLiteral("Live"));
        for (const QString *text :
             {&model.liveHeartRate, &model.heartRateLowest, &model.heartRateAverage, &model.heartRateHighest,
              &model.topSedentary, &model.liveSpo2, &model.spo2Lowest, &model.spo2Average, &model.spo2Highest,
              &model.heartRateUpdatedText, &model.spo2UpdatedText})
            QVERIFY(text->isEmpty());
    }
    // Only reset() sets the touch mode: false on a desktop.
    if (loggedOut || QByteArray(QTest::currentDataTag()) == "reset alone")
        QCOMPARE(model.touchMode, std::optional<bool>(false));
    else
        QVERIFY(!model.touchMode.has_value());
}

void TestGuiStartup::failedStepStopsStartup_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("logged");

    // Each row leaves one service out, or sets one variable, and names the reason the log must end
    // with.
    QTest::newRow("no window manager") << QStringList{"window_manager"} << QByteArray() << QByteArray()
                                       << "window_manager service is not registered";
    QTest::newRow("no package information") << QStringList{"package_info"} << QByteArray() << QByteArray()
                                            << "package_info service is not registered";
    QTest::newRow("Firebase options without project") << QStringList() << QByteArray("ULVO_FIREBASE_PROJECT_ID")
                                                      << QByteArray("") << "[invalid-options]";
    // Port 0 makes the emulator address invalid.
    QTest::newRow("emulator without port") << QStringList() << QByteArray("ULVO_AUTH_EMULATOR")
                                           << QByteArray("127.0.0.1:0") << "[invalid-emulator-address]";
}

void TestGuiStartup::failedStepStopsStartup()
{
    QFETCH(QStringList, missing);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, logged);

    // A separate view and registry, so a failed start-up cannot affect the running App or the
    // global registry.
    StubView view;
    // One core plugin is shared by the auth plugin and the firebase_core entry.
    auto core = std::make_shared<LinuxFirebaseCorePlugin>();
    const auto add = [&](const QString &name, std::shared_ptr<Plugin> plugin) {
        if (!missing.contains(name))
            view.plugins.registerPlugin(name, std::move(plugin));
    };
    add("window_frame", std::make_shared<LinuxWindowFramePlugin>(view.window.get(), &view));
    add("firebase_auth", std::make_shared<LinuxFirebaseAuthPlugin>(core));
    add("firebase_core", core);
    // Package information of the test's own.
    add("package_info", std::make_shared<LinuxPackageInfoPlugin>(PackageInfo{"quorvantel", "p", "1", "1"}));
    add("window_manager", std::make_shared<LinuxWindowManagerPlugin>(view.window.get()));

    // Remembers whether the variable was set, so it can be restored or unset exactly as it was.
    const bool wasSet = !variable.isEmpty() && qEnvironmentVariableIsSet(variable.constData());
    const QByteArray saved = qgetenv(variable.constData());
    if (!variable.isEmpty())
        qputenv(variable.constData(), value);
    // The expected warning must end with the row's reason, escaped so that brackets match
    // literally.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Start-up stopped: .*") +
                                                          QRegularExpression::escape(logged)));
    QCoro::waitFor(appMain(&view));
    // Restores the environment before the checks, so a failure cannot leave it changed for later
    // rows.
    if (wasSet)
        qputenv(variable.constData(), saved);
    else if (!variable.isEmpty())
        qunsetenv(variable.constData());

    // A stopped start-up sets no root view.
    QVERIFY(!view.rootView());
    // Waits 50 ms so that a show scheduled in the event loop would have happened.
    QTest::qWait(50);
    QVERIFY(!view.window->isVisible());
    // The global MyApp instance is still the running App's.
    QCOMPARE(MyApp::instance(), qobject_cast<MyApp *>(m_startup->window()->viewController()->rootView()));
}

void TestGuiStartup::secondLaunchShowsTheRunningOne()
{
    // Runs the real program, which loads libApp.so.
    const QString program = QDir(qEnvironmentVariable("ULVO_BINARY_DIR")).filePath("quorvantel");
    QVERIFY(QFile::exists(program));
    // A home of its own keeps the program's config, cache and data apart from this test's.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QDir(home.path()).mkpath(".cache");
    QDir(home.path()).mkpath(".config");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("QT_QPA_PLATFORM", "xcb");

    // Lists the ids of visible windows owned by the process; an empty list means none are visible.
    const auto visibleWindows = [](qint64 pid) {
        QProcess search;
        search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
        search.waitForFinished(10000);
        return QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::SeparateChannels);
    first.start(program, {});
    QVERIFY(first.waitForStarted(10000));
    // Ends the first process when the test returns, killing it if it has not finished within 10
    // seconds.
    auto stopFirst = qScopeGuard([&] {
        first.terminate();
        if (!first.waitForFinished(10000))
            first.kill();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(first.processId()).isEmpty(), 30000);
    const QString window = visibleWindows(first.processId()).constFirst();

    // Close it with its own close button (a click sent to that window alone).
    QProcess click;
    // Clicks 24 pixels from the right of the 1550-wide window, halfway down the title bar: x 1526,
    // where the close button is expected.
    click.start("xdotool", {"mousemove", "--window", window, QString::number(1550 - 24),
                            QString::number(TitleBar::Height / 2), "click", "--window", window, "1"});
    QVERIFY(click.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindows(first.processId()).isEmpty(), 20000);
    // The window is hidden but the process is still running.
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    // The second launch exits by itself with code 0 within 30 seconds.
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(first.processId()).isEmpty(), 20000);
    QCOMPARE(first.state(), QProcess::Running);
    QByteArray log;
    // Standard error is gathered across retries, so a message split between reads is still found.
    QTRY_VERIFY_WITH_TIMEOUT((log += first.readAllStandardError()).contains("Another launch asked to show the window"),
                             5000);
}

void TestGuiStartup::closingTheWindowKeepsTheProgramRunning()
{
    HostMainWindow *window = m_startup->window();
    auto manager = PluginRegistry::instance().get<WindowManagerPlugin>();
    CountingListener listener;
    manager->addListener(&listener);
    // The test expects the same listener added twice to be told once.
    manager->addListener(&listener); // once is enough

    // Inside the application's own event loop, as in the program: a program
    // that quit would leave exec() with 0 before the timer's 7.
    bool hiddenAfterClose = false;
    // The click runs from a zero timer, so it happens inside exec() below.
    QTimer::singleShot(0, this, [&] {
        QTest::mouseClick(window->titleBar()->closeButton(), Qt::LeftButton);
        hiddenAfterClose = !window->isVisible();
    });
    QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(7); });
    const int code = QCoreApplication::exec();
    // Removed before any check, so a failure cannot leave the manager holding this local listener.
    manager->removeListener(&listener);

    QCOMPARE(code, 7);
    QVERIFY(hiddenAfterClose);
    QCOMPARE(listener.closes, 1);
    QVERIFY(!window->isVisible());

    // The tray's "Show" and a second launch bring it back.
    m_startup->showWindow();
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->size(), AppWindowSize);
}

int main(int argc, char **argv)
{
    // A home of our own: the autostart folder, the preferences and the caches.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/ulvo-startup-XXXXXX"));
    // Returns 2 without running any test if the temporary home cannot be made.
    if (!home.isValid())
        return 2;
    for (const char *folder : {".cache", ".config", ".local/share", "Documents"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    // Set before QApplication is created and before start-up, so the autostart folder, preferences
    // and caches all land in the temporary home.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(".cache").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(".local/share").toUtf8());

    QApplication app(argc, argv);
    // QStandardPaths and QSettings use these names for per-application locations.
    QApplication::setApplicationName(QStringLiteral("quorvantel"));
    QApplication::setOrganizationName(QStringLiteral("Ulvo"));
    TestGuiStartup test;
    // The temporary home is removed when main returns, after all the tests.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_startup.moc"
