// The fonts that the program ships: every face the screens ask for comes
// from the program itself, and the application font is the screens' family,
// so that text measures alike on every machine (the tests' application
// loads them as the program does).

#include "global/AppFonts.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QtTest>

class AppFontsTest : public QObject
{
    Q_OBJECT

private slots:
    void applicationFontIsTheShippedFamily()
    {
        QVERIFY(AppFonts::installedFamilies().contains(AppFonts::family()));
        const QFont font = QApplication::font();
        QCOMPARE(QFontInfo(font).family(), AppFonts::family());
        QCOMPARE(font.pixelSize(), AppFonts::defaultPixelSize);
        QCOMPARE(font.hintingPreference(), QFont::PreferVerticalHinting);
        // A widget that sets no font of its own draws with it.
        QWidget widget;
        QCOMPARE(QFontInfo(widget.font()).family(), AppFonts::family());
        // Installing again changes nothing.
        QVERIFY(AppFonts::install());
        QCOMPARE(AppFonts::installedFamilies().count(AppFonts::family()), 1);
    }

    // Every weight the screens use has a face of its own (no synthetic bold,
    // no nearest face of another weight).
    void everyWeightHasItsFace_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("style");
        QTest::newRow("light") << int(QFont::Light) << "Light";
        QTest::newRow("regular") << int(QFont::Normal) << "Regular";
        QTest::newRow("medium") << int(QFont::Medium) << "Medium";
        QTest::newRow("semi-bold") << int(QFont::DemiBold) << "Semi Bold";
        QTest::newRow("bold") << int(QFont::Bold) << "Bold";
    }

    void everyWeightHasItsFace()
    {
        QFETCH(int, weight);
        QFETCH(QString, style);
        const QFont font = WidgetStyle::inter(17, weight);
        const QFontInfo info(font);
        QCOMPARE(info.family(), AppFonts::family());
        QCOMPARE(info.styleName(), style);
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), AppFonts::family());
        QCOMPARE(int(raw.weight()), weight);
    }
};

QTEST_MAIN(AppFontsTest)
#include "tst_appfonts.moc"
