// The device link: the filter as a table; through a fake listing the choice
// of ports, the watchdog's reconnect after an unplug, one reader per port
// across overlapping runs and a stop that leaves nothing open; and one run
// end to end through a real pseudo-terminal, from the virtual device's frames
// to the values of the parser. The feature block comes over real HTTP from
// the local fake back end (filter on, 1155,22336).

#include "AwaitTask.h"
#include "FakeSerialPorts.h"
#include "FrameBuilder.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"
#include "VirtualPty.h"

#include "device/DeviceLink.h"
#include "device/FrameParser.h"
#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "platform/CombinedSerialPorts.h"
#include "platform/PtySerialPorts.h"

#include <QSignalSpy>
#include <QtTest>

#include <random>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

SerialPortInfo usbPort(const QString &name, std::optional<int> vid, std::optional<int> pid,
                       SerialTransport transport = SerialTransport::Usb)
{
    SerialPortInfo info;
    info.name = name;
    info.transport = transport;
    info.usbVendorId = vid;
    info.usbProductId = pid;
    return info;
}

QByteArray frame(int heartRate, int spo2, std::uint32_t seed = 11)
{
    FrameBuilder builder(seed);
    const std::vector<std::uint8_t> bytes = builder.next(heartRate, spo2, 0.01).bytes();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

std::string featureBlock(const char *filter, const char *vendorString, int code = 1)
{
    return QStringLiteral(R"({"data":{"deviceFilterType":%1,"vendorString":%2,"portString":"COM3"},)"
                          R"("meta":{"message":"ok","status":"success","code":%3}})")
        .arg(QLatin1String(filter), QLatin1String(vendorString))
        .arg(code)
        .toStdString();
}

const char *const FeaturePath = "/api/BlockUnblock/blockunblocklist";

} // namespace

Q_DECLARE_METATYPE(SerialPortInfo)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::string)

class DeviceLinkTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalBackend> m_backend;

private slots:
    void initTestCase()
    {
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_backend = std::make_unique<LocalBackend>();
    }

    void init() { (*m_backend)->clearOverrides(); }

    void filterMatching_data()
    {
        QTest::addColumn<SerialPortInfo>("port");
        QTest::addColumn<QString>("vendorString");
        QTest::addColumn<bool>("matches");
        const SerialPortInfo device = usbPort("/dev/ttyACM0", 1155, 22336);
        QTest::newRow("equal ids") << device << "1155,22336" << true;
        QTest::newRow("other product") << device << "1155,22337" << false;
        QTest::newRow("ids swapped") << device << "22336,1155" << false;
        QTest::newRow("leading zero") << device << "01155,22336" << false;
        QTest::newRow("leading blank") << device << " 1155,22336" << false;
        QTest::newRow("blank after comma") << device << "1155, 22336" << false;
        QTest::newRow("hexadecimal") << device << "0x483,0x5740" << false;
        QTest::newRow("hex digits") << device << "483,5740" << false;
        QTest::newRow("no comma") << device << "1155" << false;
        QTest::newRow("empty") << device << "" << false;
        QTest::newRow("trailing comma") << device << "1155,22336," << true;
        QTest::newRow("third part") << device << "1155,22336,1" << true;
        QTest::newRow("third part, other product") << device << "1155,22337,22336" << false;
        QTest::newRow("empty second part") << device << "1155,,22336" << false;
        QTest::newRow("not a USB port") << usbPort("/dev/ttyS4", std::nullopt, std::nullopt, SerialTransport::Native)
                                        << "1155,22336" << false;
        QTest::newRow("zero ids") << usbPort("/dev/ttyUSB1", 0, 0) << "0,0" << true;
        QTest::newRow("virtual port posing as the device")
            << usbPort("/tmp/ulvo", 1155, 22336, SerialTransport::Virtual) << "1155,22336" << true;
    }

    void filterMatching()
    {
        QFETCH(SerialPortInfo, port);
        QFETCH(QString, vendorString);
        QFETCH(bool, matches);
        QCOMPARE(DeviceLink::matchesFilter(port, vendorString), matches);
    }

    void choosePorts_data()
    {
        QTest::addColumn<std::optional<bool>>("filter");
        QTest::addColumn<QString>("vendorString");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("filter on: the matching ports, in list order")
            << std::optional<bool>(true) << "1155,22336" << QStringList{"/dev/ttyACM0", "/dev/ttyACM2"};
        QTest::newRow("filter off: every port") << std::optional<bool>(false) << "1155,22336"
                                                << QStringList{"/dev/ttyS9", "/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyACM2"};
        QTest::newRow("no filter known: every port")
            << std::optional<bool>() << "" << QStringList{"/dev/ttyS9", "/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyACM2"};
        QTest::newRow("filter on without ids: none") << std::optional<bool>(true) << "" << QStringList{};
    }

    void choosePorts()
    {
        QFETCH(std::optional<bool>, filter);
        QFETCH(QString, vendorString);
        QFETCH(QStringList, chosen);
        const QList<SerialPortInfo> ports{usbPort("/dev/ttyS9", std::nullopt, std::nullopt, SerialTransport::Native),
                                          usbPort("/dev/ttyACM0", 1155, 22336), usbPort("/dev/ttyACM1", 1155, 1),
                                          usbPort("/dev/ttyACM2", 1155, 22336)};
        QCOMPARE(DeviceLink::choosePorts(ports, filter, vendorString), chosen);
    }

    // The block's filter picks the ports; an answer with another code keeps
    // the earlier filter (none on the first run: every port).
    void connectOpensTheChosenPorts_data()
    {
        QTest::addColumn<std::string>("block");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("filter on") << featureBlock("true", "\"1155,22336\"") << QStringList{"/dev/fakeB"};
        QTest::newRow("filter off") << featureBlock("false", "\"1155,22336\"") << QStringList{"/dev/fakeA", "/dev/fakeB"};
        QTest::newRow("code 2 on the first run") << featureBlock("true", "\"1155,22336\"", 2)
                                                 << QStringList{"/dev/fakeA", "/dev/fakeB"};
        QTest::newRow("filter on, trailing comma") << featureBlock("true", "\"1155,22336,\"")
                                                   << QStringList{"/dev/fakeB"};
        QTest::newRow("filter on, vendorString null") << featureBlock("true", "null") << QStringList{};
    }

    void connectOpensTheChosenPorts()
    {
        QFETCH(std::string, block);
        QFETCH(QStringList, opened);
        (*m_backend)->setOverride("GET", FeaturePath, FakeOverride{200, block});
        auto ports = std::make_shared<FakeSerialPorts>();
        ports->addPort(usbPort("/dev/fakeA", 1027, 24577));
        ports->addPort(usbPort("/dev/fakeB", 1155, 22336));
        DeviceLink link(ports);
        awaitTask(link.deviceConnect());
        QCOMPARE(ports->openedNames(), opened);
        QCOMPARE(link.runningReaderCount(), opened.size());
        link.stop();
        QCOMPARE(ports->openHandles(), 0);
    }

    // Failures of the feature request end the run before any port is listed.
    void failedFeatureBlockOpensNothing()
    {
        (*m_backend)->setOverride("GET", FeaturePath, FakeOverride{500, "{}"});
        auto ports = std::make_shared<FakeSerialPorts>();
        ports->addPort(usbPort("/dev/fakeB", 1155, 22336));
        DeviceLink link(ports);
        awaitTask(link.deviceConnect());
        QVERIFY(ports->openedNames().isEmpty());
        QCOMPARE(link.watchedPort(), DeviceLink::placeholderPort);
    }

    // Chunks reach the UI thread in order; unplugging ends the reader, the
    // watchdog reruns the procedure, and plugging in opens the port again.
    void watchdogReconnectsAfterUnplug()
    {
        auto ports = std::make_shared<FakeSerialPorts>();
        ports->addPort(usbPort("/dev/fakeB", 1155, 22336));
        DeviceLink link(ports);
        QSignalSpy opened(&link, &DeviceLink::portOpened);
        QSignalSpy closed(&link, &DeviceLink::connectionClosed);
        QByteArray received;
        connect(&link, &DeviceLink::chunkReceived, this, [&](quint64, const QByteArray &chunk) { received += chunk; });

        // No port yet: the placeholder is watched and every tick reruns.
        link.watchdogTick();
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(link.watchedPort(), QStringLiteral("/dev/fakeB"));
        const QByteArray bytes = frame(72, 97);
        ports->feed("/dev/fakeB", bytes);
        QTRY_COMPARE(received, bytes);

        // A healthy port: a tick does nothing.
        link.watchdogTick();
        QTest::qWait(100);
        QCOMPARE(ports->openCount("/dev/fakeB"), 1);

        ports->unplug("/dev/fakeB");
        QTRY_COMPARE(closed.size(), 1); // the reader saw the failure and closed its port
        QCOMPARE(ports->openHandles(), 0);
        link.watchdogTick(); // unplugged: not listed, nothing opened
        QTest::qWait(200);
        QCOMPARE(ports->openCount("/dev/fakeB"), 1);

        ports->plugIn("/dev/fakeB");
        link.startTimer(50); // a short watchdog interval
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 2, 3000);
        QCOMPARE(ports->openCount("/dev/fakeB"), 2);
        received.clear();
        ports->feed("/dev/fakeB", bytes);
        QTRY_COMPARE(received, bytes);
        link.stop();
        QCOMPARE(ports->openHandles(), 0);
    }

    // Overlapping runs and reruns while ports are read never give a port a
    // second reader.
    void oneReaderPerPort()
    {
        (*m_backend)->setOverride("GET", FeaturePath, FakeOverride{200, featureBlock("false", "\"\""), "application/json", 150});
        auto ports = std::make_shared<FakeSerialPorts>();
        ports->addPort(usbPort("/dev/fakeA", 1027, 24577));
        ports->addPort(usbPort("/dev/fakeB", 1155, 22336));
        DeviceLink link(ports);
        auto first = link.deviceConnect();
        auto second = link.deviceConnect();
        link.watchdogTick(); // placeholder watched: a third run
        awaitTask(first);
        awaitTask(second);
        QTRY_COMPARE(link.runningReaderCount(), 2);
        QTest::qWait(300); // let the third run end
        awaitTask(link.deviceConnect()); // a rerun while both are read
        QCOMPARE(ports->openCount("/dev/fakeA"), 1);
        QCOMPARE(ports->openCount("/dev/fakeB"), 1);
        QCOMPARE(ports->openHandles(), 2);

        // A port whose reader is still ending is reopened only after it closed.
        ports->unplug("/dev/fakeB");
        ports->plugIn("/dev/fakeB");
        awaitTask(link.deviceConnect());
        QTRY_COMPARE(ports->openCount("/dev/fakeB"), 2);
        QTRY_COMPARE(link.runningReaderCount(), 2);
        QCOMPARE(ports->openHandles(), 2);

        link.stop();
        QCOMPARE(link.runningReaderCount(), 0);
        QVERIFY(link.readerPorts().isEmpty());
        QCOMPARE(ports->openHandles(), 0);
        // After stop nothing opens again.
        link.watchdogTick();
        awaitTask(link.deviceConnect());
        QCOMPARE(ports->openCount("/dev/fakeA"), 1);
    }

    void virtualPortSetting_data()
    {
        QTest::addColumn<QString>("portList");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("comma") << "/tmp/a:1155:22336,/tmp/b:1:2" << QStringList{"/tmp/a", "/tmp/b"};
        QTest::newRow("semicolon and blanks") << " /tmp/a:1155:22336 ; /tmp/b:1:2 " << QStringList{"/tmp/a", "/tmp/b"};
        QTest::newRow("malformed entries skipped") << "/tmp/a:x:2,/tmp/b,/tmp/c:3:4" << QStringList{"/tmp/c"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void virtualPortSetting()
    {
        QFETCH(QString, portList);
        QFETCH(QStringList, names);
        QStringList got;
        for (const SerialPortInfo &info : PtySerialPorts::parse(portList))
            got.append(info.name);
        QCOMPARE(got, names);
    }

    // Only pseudo-terminals are opened as virtual ports, whatever the setting names.
    void virtualPortsOpenOnlyPseudoTerminals()
    {
        PtySerialPorts ports(QStringLiteral("/dev/null:1155:22336"));
        QVERIFY(ports.open(QStringLiteral("/dev/null"))->bytesWaiting() < 0);
    }

    // End to end: a pseudo-terminal named by ULVO_VIRTUAL_PORTS through a
    // symbolic link, the feature block over HTTP, the reader with its quiet
    // line, the parser. The device sends its frames back to back or with
    // pauses, after a stretch of another device's random bytes or not; every
    // frame is taken, and the random bytes give none.
    void endToEndThroughAPseudoTerminal_data()
    {
        QTest::addColumn<bool>("pauses");
        QTest::addColumn<int>("noiseBytes");
        QTest::newRow("back to back") << false << 0;
        QTest::newRow("with pauses") << true << 0;
        QTest::newRow("random bytes, then frames back to back") << false << 96 * 1024;
        QTest::newRow("random bytes, then frames with pauses") << true << 96 * 1024;
    }

    void endToEndThroughAPseudoTerminal()
    {
        QFETCH(bool, pauses);
        QFETCH(int, noiseBytes);
        VirtualPty pty;
        QVERIFY(pty.isOpen());
        const QString link = pty.link();
        qputenv("ULVO_VIRTUAL_PORTS", QStringLiteral("%1:1155:22336").arg(link).toLocal8Bit());

        // The real side is an empty fake listing: no machine port is touched.
        auto ports = std::make_shared<CombinedSerialPorts>(std::make_unique<FakeSerialPorts>(),
                                                           std::make_unique<PtySerialPorts>());
        AppModel model;
        FrameParser parser(&model);
        QList<int> taken;
        parser.onupdateDeviceData = [&](const QString &heartRate) { taken.append(heartRate.toInt()); };
        DeviceLink deviceLink(ports);
        QSignalSpy opened(&deviceLink, &DeviceLink::portOpened);
        connect(&deviceLink, &DeviceLink::chunkReceived, &parser,
                [&parser](quint64 connection, const QByteArray &chunk) { parser.parseChunk(connection, chunk); });
        connect(&deviceLink, &DeviceLink::lineQuiet, &parser, &FrameParser::lineQuiet);
        awaitTask(deviceLink.deviceConnect());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().at(1).toString(), link);

        // Written in pieces, as a port delivers them; the pty holds a few
        // kilobytes, so the reader drains it between pieces.
        const auto send = [&pty](const QByteArray &bytes) {
            for (qsizetype offset = 0; offset < bytes.size(); offset += 700) {
                if (!pty.write(bytes.mid(offset, 700)))
                    return false;
                QTest::qWait(3);
            }
            return true;
        };
        std::mt19937 random(noiseBytes + 5);
        QByteArray noise(noiseBytes, Qt::Uninitialized);
        for (char &byte : noise)
            byte = char(random());
        QVERIFY(send(noise));

        FrameBuilder builder(21);
        const QList<int> heartRates{64, 65, 66, 67};
        for (int heartRate : heartRates) {
            const std::vector<std::uint8_t> bytes = builder.next(heartRate, 96, 0.01).bytes();
            QVERIFY(send(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))));
            if (pauses)
                QTRY_COMPARE(taken.size(), heartRates.indexOf(heartRate) + 1); // the pause confirms it
        }
        // The device stops: the quiet line confirms the last frame.
        QTRY_COMPARE(taken, heartRates);
        QCOMPARE(model.liveSpo2, QStringLiteral("96"));
        QCOMPARE(model.heartRateLowest, QStringLiteral("64"));
        QCOMPARE(model.heartRateHighest, QStringLiteral("67"));

        // Unplug: the reader sees the hang-up and ends.
        QSignalSpy closed(&deviceLink, &DeviceLink::connectionClosed);
        pty.close();
        QTRY_COMPARE(closed.size(), 1);
        deviceLink.stop();
        QCOMPARE(deviceLink.runningReaderCount(), 0);
        qunsetenv("ULVO_VIRTUAL_PORTS");
    }
};

QTEST_GUILESS_MAIN(DeviceLinkTest)
#include "tst_devicelink.moc"
