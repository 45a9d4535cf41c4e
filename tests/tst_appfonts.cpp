// The fonts that the program ships: every face the screens ask for comes
// from the program itself, and the application font is the screens' family,
// so that text measures alike on every machine (the tests' application
// loads them as the program does). The colour emoji font is not registered
// at start; once it is, an emoji in any text draws in colour. (CTest runs
// this test a second time on a machine without any font.)

#include "global/AppFonts.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kGrinning = QStringLiteral("\U0001F600");

// The pixels of a picture in a clear colour (not grey, not black, not white).
int colouredPixels(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = QColor::fromRgb(image.pixel(x, y));
            if (colour.hsvSaturation() > 120 && colour.value() > 80)
                ++count;
        }
    }
    return count;
}

} // namespace

using WidgetMaker = std::function<QWidget *(const QString &text)>;
Q_DECLARE_METATYPE(WidgetMaker)

class AppFontsTest : public QObject
{
    Q_OBJECT

private slots:
    // Start-up registers the text faces only: the 10.9 MB colour emoji waits
    // for the first screen that draws emoji.
    void emojiFontIsNotRegisteredAtStart()
    {
        QVERIFY(!AppFonts::installedFamilies().contains(AppFonts::emojiFamily()));
        // Every font of the program lists the colour emoji after its own family.
        QCOMPARE(QApplication::font().families(), AppFonts::families());
        QCOMPARE(AppFonts::font(15, QFont::DemiBold).families(), AppFonts::families());
    }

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

    // An emoji in a label or a text field, with the application font or a
    // card's own font, draws in colour once the emoji font is registered
    // (before, the fallback found a black outline face, or nothing at all on
    // a machine without fonts).
    void emojiDrawsInColour_data()
    {
        QTest::addColumn<WidgetMaker>("make");
        QTest::newRow("label") << WidgetMaker([](const QString &text) { return new QLabel(text); });
        QTest::newRow("label with a card's font") << WidgetMaker([](const QString &text) {
            auto *label = new QLabel(text);
            label->setFont(AppFonts::font(15, QFont::DemiBold));
            return label;
        });
        QTest::newRow("text field") << WidgetMaker([](const QString &text) { return new QLineEdit(text); });
        QTest::newRow("text field with a font of its own") << WidgetMaker([](const QString &text) {
            auto *field = new QLineEdit(text);
            field->setFont(AppFonts::font(17));
            return field;
        });
        QTest::newRow("multi-line field") << WidgetMaker([](const QString &text) {
            auto *field = new QTextEdit;
            field->setPlainText(text);
            return field;
        });
    }

    void emojiDrawsInColour()
    {
        QFETCH(WidgetMaker, make);
        QVERIFY(AppFonts::installEmoji());
        QVERIFY(AppFonts::installedFamilies().contains(AppFonts::emojiFamily()));
        const std::unique_ptr<QWidget> widget(make(QStringLiteral("Hi ") + kGrinning));
        widget->resize(240, 60);
        QVERIFY2(colouredPixels(widget->grab().toImage()) >= 20, "the emoji is not drawn in colour");
        // The text around it stays in the screens' family.
        const std::unique_ptr<QWidget> plain(make(QStringLiteral("Hi")));
        QCOMPARE(QFontInfo(plain->font()).family(), AppFonts::family());
        plain->resize(240, 60);
        QCOMPARE(colouredPixels(plain->grab().toImage()), 0);
    }
};

QTEST_MAIN(AppFontsTest)
#include "tst_appfonts.moc"
