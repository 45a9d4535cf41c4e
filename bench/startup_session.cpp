// The program's resident memory through a session, for bench/startup.sh:
// the host's own start-up code loads libApp.so beside this program, exactly
// as quorvantel does, and this driver then works the screens as a person
// would: signs in on the sign-in page, waits on the live page until the
// device's readings show there, opens every page of the side menu once
// (scrolling the community feed from its top to its end) and returns to the
// live page, twice.
//
//   startup_session USER PASSWORD [SETTLE_MS]
//
// The back end and the device are whatever the ULVO_* settings name (the
// benchmark starts the fake back end and the virtual device,
// ULVO_VIRTUAL_PORTS). Prints one line per stage, "<stage> <VmRSS kB>
// <RssAnon kB> <RssFile kB> <VmHWM kB>", for the stages "sign-in" (the
// sign-in page shown), "live" (signed in, on the live page, showing the
// device's heart rate), "walked" and "walked-again" (back on the live page
// after opening every page); exits 1 when a stage is not reached. With STARTUP_SESSION_MAPS set to a folder, each stage's
// /proc/self/smaps is copied there as <stage>.smaps.

#include "HostPackage.h"
#include "HostStartup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

// A visible widget of the main window with the object name (null if none).
QWidget *visible(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QWidget *widget : top->findChildren<QWidget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
    }
    return nullptr;
}

// The widget to press for a name: a button, or the button inside it.
QWidget *pressable(const QString &name)
{
    QWidget *widget = visible(name);
    if (!widget || qobject_cast<QAbstractButton *>(widget))
        return widget;
    if (auto *inner = widget->findChild<QAbstractButton *>())
        return inner;
    return widget; // a widget that takes taps itself
}

bool type(const QString &field, const QString &text)
{
    QWidget *widget = visible(field);
    auto *edit = widget ? widget->findChild<QLineEdit *>() : nullptr;
    if (!edit)
        return false;
    edit->setFocus();
    edit->setText(text);
    return true;
}

bool press(const QString &name)
{
    QWidget *target = nullptr;
    if (!waitFor([&] { return (target = pressable(name)) && target->isEnabled(); }, 10000)) {
        std::fprintf(stderr, "startup_session: nothing named %s to press\n", qPrintable(name));
        return false;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        button->click();
        return true;
    }
    const QPointF centre = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(centre);
    QMouseEvent down(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
    return true;
}

long statusKb(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void report(const char *stage)
{
    // For a closer look: each stage's memory map with what every mapping
    // holds resident (STARTUP_SESSION_MAPS names a folder).
    if (const QString folder = qEnvironmentVariable("STARTUP_SESSION_MAPS"); !folder.isEmpty()) {
        QFile maps(QStringLiteral("/proc/self/smaps"));
        QFile copy(folder + QLatin1Char('/') + QLatin1String(stage) + QStringLiteral(".smaps"));
        if (maps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
            copy.write(maps.readAll());
    }
    std::printf("%s %ld %ld %ld %ld\n", stage, statusKb("VmRSS"), statusKb("RssAnon"), statusKb("RssFile"),
                statusKb("VmHWM"));
    std::fflush(stdout);
}

// Whether the live page shows a heart rate from the device.
bool readingShown()
{
    static const QRegularExpression number(QStringLiteral("^\\d+"));
    // The simplified layout's figure, or the detailed one's.
    for (const QString &name : {QStringLiteral("Heart RateValue"), QStringLiteral("detailedHeartRate")}) {
        if (auto *label = qobject_cast<QLabel *>(visible(name)); label && number.match(label->text()).hasMatch())
            return true;
    }
    return false;
}

// Scrolls the community feed, where it shows, a wheel step at a time from
// its top to its end (more posts come as the end nears), each step drawn
// before the next.
void scrollFeed()
{
    auto *feed = qobject_cast<QAbstractScrollArea *>(visible(QStringLiteral("feedList")));
    if (!feed)
        return;
    QScrollBar *bar = feed->verticalScrollBar();
    for (int steps = 0; steps < 400 && (bar->value() < bar->maximum() || steps == 0); ++steps) {
        bar->setValue(bar->value() + 120);
        feed->viewport()->repaint();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Opens every entry of the side menu once, then the live page again.
bool walk(int settleMs)
{
    for (const QString &section : {QStringLiteral("section0"), QStringLiteral("section1"),
                                   QStringLiteral("section2")}) {
        if (!press(section))
            return false;
        settle(settleMs);
        QStringList entries;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (QAbstractButton *entry : top->findChildren<QAbstractButton *>()) {
                if (entry->isVisible() && entry->objectName().startsWith(QStringLiteral("entry_")))
                    entries << entry->objectName();
            }
        }
        for (const QString &entry : entries) {
            if (!press(entry))
                return false;
            settle(settleMs);
            scrollFeed();
        }
    }
    if (!press(QStringLiteral("gettingStartedEntry")))
        return false;
    settle(settleMs);
    if (!press(QStringLiteral("section0")) || !press(QStringLiteral("entry_Live")))
        return false;
    settle(2 * settleMs);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s USER PASSWORD [SETTLE_MS]\n", argv[0]);
        return 2;
    }
    const QString user = QString::fromLocal8Bit(argv[1]);
    const QString password = QString::fromLocal8Bit(argv[2]);
    const int settleMs = argc > 3 ? std::atoi(argv[3]) : 1500;

    // As the program's own main does.
    HostPackage::nameApplication();
    HostStartup startup;
    if (!startup.start())
        return 1;

    bool ok = waitFor([] { return visible(QStringLiteral("loginUserField")); }, 30000);
    if (ok) {
        settle(settleMs);
        report("sign-in");
        ok = type(QStringLiteral("loginUserField"), user) && type(QStringLiteral("loginPasswordField"), password)
            && press(QStringLiteral("loginButton"))
            && waitFor([] { return visible(QStringLiteral("entry_Live")); }, 30000);
        if (ok && !(ok = waitFor(readingShown, 30000)))
            std::fprintf(stderr, "startup_session: no reading from the device on the live page\n");
    }
    if (ok) {
        settle(2 * settleMs);
        report("live");
        ok = walk(settleMs);
    }
    if (ok) {
        report("walked");
        ok = walk(settleMs);
    }
    if (ok)
        report("walked-again");
    else
        std::fprintf(stderr, "startup_session: a stage was not reached\n");
    return ok ? 0 : 1;
}
