// Libraries that App loads when first needed: they are found with the
// program's own libraries (the platform services' one too), hand out their
// entry point, and a missing library or entry point is a warning naming the
// file and the loader's reason and a null entry, never a crash.

#include "global/OnDemandLibrary.h"
#include "widgets/PhoneNumberLibrary.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

// Checks the on-demand loader through its two static calls: path builds the file name a library is
// looked for under, and entry loads that library and resolves one symbol, giving null when either
// step fails. The data-driven rows pair each library name with an entry it must export. The
// failing rows pair a name and a symbol with a regular expression for the one warning that must
// appear. The phone-number wrapper is checked as a single shared instance built on the loaded
// library, through its region list, its parsing and its as-you-type formatting.
class TestOnDemandLibrary : public QObject
{
    Q_OBJECT
private slots:
    void librariesLieBesideAppsCode_data();
    void librariesLieBesideAppsCode();
    void phoneNumbersComeFromTheirLibrary();
    void missingLibraryOrEntryGivesNull_data();
    void missingLibraryOrEntryGivesNull();
};

void TestOnDemandLibrary::librariesLieBesideAppsCode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("symbol");
    QTest::newRow("phone numbers") << "UlvoPhoneNumbers" << QByteArray("ulvo_phone_numbers");
    QTest::newRow("charts") << "UlvoCharts" << QByteArray("ulvo_chart_surface");
    QTest::newRow("keychain") << "UlvoKeychain" << QByteArray("ulvo_keychain_store");
    QTest::newRow("platform services") << "UlvoPlatformServices" << QByteArray("ulvo_platform_services");
}

void TestOnDemandLibrary::librariesLieBesideAppsCode()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, symbol);
    const QFileInfo file(OnDemandLibrary::path(name));
    // The variable's value is passed through QFileInfo as well, so a relative value is compared in
    // its absolute form against the directory the loader reports.
    QCOMPARE(file.absolutePath(), QFileInfo(qEnvironmentVariable("ULVO_BINARY_DIR")).absoluteFilePath());
    // The expected file name is lib<name>.so, so these rows only hold where shared objects are
    // named that way.
    QCOMPARE(file.fileName(), QStringLiteral("lib%1.so").arg(name));
    // A non-null entry shows that the file was opened and that it exports the row's symbol.
    QVERIFY(OnDemandLibrary::entry(name, symbol.constData()));
}

void TestOnDemandLibrary::phoneNumbersComeFromTheirLibrary()
{
    const PhoneNumberLibrary &library = PhoneNumberLibrary::instance();
    // Both calls return the same address, so every caller shares one wrapper.
    QCOMPARE(&library, &PhoneNumberLibrary::instance());
    QVERIFY(PhoneNumberLibrary::loaded());
    const QList<PhoneNumberLibrary::Region> regions = library.regions();
    // A list of more than 200 regions rules out a short stub list. GB must be in it, with calling
    // code 44.
    QVERIFY(regions.size() > 200);
    const auto gb = std::find_if(regions.begin(), regions.end(),
                                 [](const PhoneNumberLibrary::Region &r) { return r.isoCode == QLatin1String("GB"); });
    QVERIFY(gb != regions.end());
    QCOMPARE(gb->callingCode, 44);

    // The explicit +44 prefix overrides the default region US, so the number is read with calling
    // code 44. The national form gains a leading 0 and keeps one space, and the E.164 form has no
    // spaces.
    const auto number = library.read(QStringLiteral("+44 7400 123456"), QStringLiteral("US"));
    QVERIFY(number);
    QCOMPARE(number->callingCode, 44);
    QCOMPARE(number->national, QStringLiteral("07400 123456"));
    QCOMPARE(number->e164, QStringLiteral("+447400123456"));
    QVERIFY(number->valid);
    // Text without digits gives an empty result, not a number flagged invalid.
    QVERIFY(!library.read(QStringLiteral("no number"), QStringLiteral("GB")));
    QCOMPARE(library.formatAsYouType(QStringLiteral("GB"), QStringLiteral("07400123456")),
             QStringLiteral("07400 123456"));
}

void TestOnDemandLibrary::missingLibraryOrEntryGivesNull_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<QString>("warning");
    // The file as it was looked for, and the loader's own reason.
    QTest::newRow("no such library")
        << "UlvoNoSuchLibrary" << QByteArray("ulvo_anything")
        << "^Cannot load " + QRegularExpression::escape(OnDemandLibrary::path("UlvoNoSuchLibrary"))
            + " - cannot open shared object file: No such file or directory$";
    // Only the text up to the dash is pinned, because what follows is the platform loader's own
    // reason.
    QTest::newRow("no such entry") << "UlvoPhoneNumbers" << QByteArray("ulvo_no_such_entry")
                                   << "^.*/libUlvoPhoneNumbers\\.so has no ulvo_no_such_entry - ";
    // A symbol that cannot be resolved from the library must fail with the same wording. Only the
    // "has no" part is matched.
    QTest::newRow("entry hidden inside") << "UlvoPhoneNumbers" << QByteArray("_ZN21LibPhoneNumberLibrary7regionsEv")
                                         << "^.*/libUlvoPhoneNumbers\\.so has no ";
}

void TestOnDemandLibrary::missingLibraryOrEntryGivesNull()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, symbol);
    QFETCH(QString, warning);
    // ignoreMessage both hides and requires the warning: if no matching warning is printed, the
    // row fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QVERIFY(!OnDemandLibrary::entry(name, symbol.constData()));
}

// No GUI application is created, so the loading is tested without widgets or a display.
QTEST_GUILESS_MAIN(TestOnDemandLibrary)
#include "tst_ondemandlibrary.moc"
