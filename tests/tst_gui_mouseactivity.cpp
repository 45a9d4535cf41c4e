// Global mouse activity through XInput2 on a real X server (Xvfb): relative
// pointer moves and clicks anywhere on the screen arrive as activity, and
// nothing arrives after stop().

#include "platform/XInputMouseActivity.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// Each test builds its own XInputMouseActivity and counts its activity signals with a QSignalSpy,
// while xdotool sends the input through the X server.
class MouseActivityTest : public QObject
{
    Q_OBJECT

    static void xdotool(const QStringList &arguments)
    {
        // QProcess::execute gives the program's exit code; a QCOMPARE failure here returns only
        // from this helper, but the test is still marked failed.
        QCOMPARE(QProcess::execute("xdotool", arguments), 0);
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server");
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("needs xdotool");
    }

    void rawEventsArrive_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("relative move") << QStringList{"mousemove_relative", "--", "7", "5"};
        QTest::newRow("click") << QStringList{"click", "1"};
        // X reports wheel steps as button presses, so clicking button 4 scrolls one step up.
        QTest::newRow("wheel") << QStringList{"click", "4"};
    }

    void rawEventsArrive()
    {
        QFETCH(QStringList, command);
        XInputMouseActivity activity;
        QSignalSpy events(&activity, &MouseActivity::activity);
        QVERIFY(activity.start());
        QVERIFY(activity.isListening());
        xdotool(command);
        // Activity arrives through the event loop, so QTRY_VERIFY keeps processing events until a
        // signal is counted or its timeout runs out.
        QTRY_VERIFY(events.count() > 0);
    }

    void nothingAfterStop()
    {
        XInputMouseActivity activity;
        QSignalSpy events(&activity, &MouseActivity::activity);
        QVERIFY(activity.start());
        activity.stop();
        QVERIFY(!activity.isListening());
        xdotool({"mousemove_relative", "--", "3", "3"});
        // Nothing is expected, so there is no condition to poll; qWait runs the event loop so that
        // a late signal would still be counted.
        QTest::qWait(200);
        QCOMPARE(events.count(), 0);
    }
};

QTEST_MAIN(MouseActivityTest)
#include "tst_gui_mouseactivity.moc"
