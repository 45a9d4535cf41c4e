// LinuxPreferencesPlugin on real INI files in a temporary folder.

#include "platform/linux/LinuxPreferencesPlugin.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <stdexcept>

// Each test function gets a fresh temporary folder from init; replacing the unique_ptr removes the
// previous folder.
class TestPreferences : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // What a later run reads: Qt caches the files it has read, so the file is
    // copied to a new name that has to be parsed from disk.
    QMap<QString, QVariant> loadFromDisk(const QString &file)
    {
        // The counter keeps every copy name new, so none is a file Qt has already read; if the
        // source does not exist nothing is copied and the load sees a missing file, which gives an
        // empty map; a failed copy aborts the whole run through qFatal.
        const auto copy = path(QStringLiteral("copy%1.ini").arg(++m_copies));
        if (QFile::exists(file) && !QFile::copy(file, copy))
            qFatal("cannot copy %s", qPrintable(file));
        return LinuxPreferencesPlugin(copy).load();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_copies = 0;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void userStoreLivesInTheConfigFolder()
    {
        // With no file name the plugin uses Ulvo/quorvantel.conf under the generic config folder
        // that QStandardPaths reports on this machine.
        const auto configDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QCOMPARE(LinuxPreferencesPlugin().fileName(), configDir + QStringLiteral("/Ulvo/quorvantel.conf"));
    }

    void missingFileIsAnEmptyStore()
    {
        // Neither folder nor file exists; load gives an empty map rather than throwing, unlike the
        // stores in storeThatCannotBeOpened.
        QVERIFY(LinuxPreferencesPlugin(path(QStringLiteral("none/prefs.ini"))).load().isEmpty());
    }

    // Texts an INI file could turn into other types or syntax: digits, "true", number- and
    // date-like strings, commas, quotes, a leading @, line breaks and wide characters; each must
    // come back as a QString.
    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Alright";
        QTest::newRow("digits") << "42";
        QTest::newRow("boolean word") << "true";
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "  padded  ";
        QTest::newRow("commas") << "London, Greater London, UK";
        QTest::newRow("quotes and semicolon") << "say \"hi\"; ok";
        QTest::newRow("backslash and equals") << "a\\b=c";
        QTest::newRow("at sign") << "@Variant(x)";
        QTest::newRow("line breaks") << "one\ntwo\r\nthree";
        QTest::newRow("unicode") << "Zürich – 北京 😀";
        QTest::newRow("number-like") << "51.515419";
        QTest::newRow("date") << "2024-03-05T09:15:00";
    }

    void textsRoundTrip()
    {
        QFETCH(QString, text);
        const auto file = path(QStringLiteral("prefs.ini"));
        LinuxPreferencesPlugin prefs(file);
        QVERIFY(prefs.setValue(QStringLiteral("PREF_LOCATIONNAME"), text));
        // Checked through the same instance and again through a copy parsed from disk, where a
        // changed type shows as a typeId other than QMetaType::QString.
        QCOMPARE(prefs.load().value(QStringLiteral("PREF_LOCATIONNAME")).toString(), text);
        const auto reread = loadFromDisk(file).value(QStringLiteral("PREF_LOCATIONNAME"));
        QCOMPARE(reread.typeId(), QMetaType::QString);
        QCOMPARE(reread.toString(), text);
    }

    // Values a decimal round trip could alter: 0.1 + 0.2 is not exactly 0.3 in binary, and the
    // largest double and the smallest denormal sit at the ends of the range.
    void doublesRoundTripExactly_data()
    {
        QTest::addColumn<double>("number");
        QTest::newRow("latitude") << 51.515419;
        QTest::newRow("negative longitude") << -0.127758;
        QTest::newRow("slider") << 3.0;
        QTest::newRow("binary fraction") << 0.1 + 0.2;
        QTest::newRow("tiny") << 1e-300;
        QTest::newRow("largest") << std::numeric_limits<double>::max();
        QTest::newRow("smallest step") << std::numeric_limits<double>::denorm_min();
    }

    void doublesRoundTripExactly()
    {
        QFETCH(double, number);
        const auto file = path(QStringLiteral("prefs.ini"));
        LinuxPreferencesPlugin prefs(file);
        QVERIFY(prefs.setValue(QStringLiteral("PREF_LOCATIOLAT"), number));
        bool ok = false;
        const double reread = loadFromDisk(file).value(QStringLiteral("PREF_LOCATIOLAT")).toDouble(&ok);
        QVERIFY(ok);
        // Exact equality; on failure the message prints the reread value with 17 significant
        // digits, enough to tell any two doubles apart.
        QVERIFY2(reread == number, qPrintable(QString::number(reread, 'g', 17)));
    }

    // Keys differing only in the case of the last letter must stay two entries after a reload from
    // disk.
    void keysAreKeptApartByCase()
    {
        const auto file = path(QStringLiteral("prefs.ini"));
        LinuxPreferencesPlugin prefs(file);
        QVERIFY(prefs.setValue(QStringLiteral("PREF_USERTYPEId"), QStringLiteral("1")));
        QVERIFY(prefs.setValue(QStringLiteral("PREF_USERTYPEID"), QStringLiteral("2")));
        const auto loaded = loadFromDisk(file);
        QCOMPARE(loaded.value(QStringLiteral("PREF_USERTYPEId")).toString(), QStringLiteral("1"));
        QCOMPARE(loaded.value(QStringLiteral("PREF_USERTYPEID")).toString(), QStringLiteral("2"));
    }

    // A key written by a separate QSettings on the same file shows up in the plugin's load, with
    // its group as a "/" path, so load reads the whole file and not only what this instance wrote.
    void removeAndClear()
    {
        const auto file = path(QStringLiteral("prefs.ini"));
        LinuxPreferencesPlugin prefs(file);
        QVERIFY(prefs.setValue(QStringLiteral("userID"), QStringLiteral("5")));
        QVERIFY(prefs.setValue(QStringLiteral("PREF_LOCATIOLAT"), 51.5));
        {
            // The scope ends the QSettings before remove, so its write reaches the file first.
            QSettings other(file, QSettings::IniFormat);
            other.setValue(QStringLiteral("emoji/recent"), QStringLiteral("😀"));
        }
        QVERIFY(prefs.remove(QStringLiteral("userID")));
        // QMap sorts its keys, and upper-case letters come before lower-case, so PREF_LOCATIOLAT
        // is listed before emoji/recent.
        QCOMPARE(loadFromDisk(file).keys(), (QStringList{"PREF_LOCATIOLAT", "emoji/recent"}));
        QVERIFY(prefs.clear());
        QVERIFY(prefs.load().isEmpty());
        QVERIFY(loadFromDisk(file).isEmpty());
    }

    // A folder at the file's path, and an INI text whose section header lacks its closing bracket.
    void storeThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: a folder in place of the file
        QTest::newRow("a folder") << "folder.ini" << QByteArray();
        QTest::newRow("malformed") << "broken.ini" << QByteArray("[General\nuserID=5\n");
    }

    void storeThatCannotBeOpened()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const auto file = path(name);
        if (content.isNull()) {
            QVERIFY(QDir().mkpath(file));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Both cases must raise std::runtime_error whose message holds the file path; any other
        // exception type escapes the catch and fails the test.
        try {
            LinuxPreferencesPlugin(file).load();
            QFAIL("load() did not throw");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(file), error.what());
        }
    }

    // A file that cannot be written (its folder is a file): writes give false.
    void rejectedWritesGiveFalse()
    {
        // A plain file named blocker stands where the folder should be, so the path under it
        // cannot be created.
        QFile blocker(path(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LinuxPreferencesPlugin prefs(path(QStringLiteral("blocker/prefs.ini")));
        // Both the text and the double setter report the failure by returning false.
        QVERIFY(!prefs.setValue(QStringLiteral("userID"), QStringLiteral("5")));
        QVERIFY(!prefs.setValue(QStringLiteral("PREF_LOCATIOLAT"), 51.5));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
