// The pure helpers shared by the screens: hexadecimal conversions, the input
// formatters, the scroll step and the popup outline.

#include "global/AdjustableScrollController.h"
#include "global/FormatException.h"
#include "global/HexConversions.h"
#include "global/TooltipShape.h"
#include "widgets/FilteringTextInputFormatter.h"
#include "widgets/LengthLimitingTextInputFormatter.h"
#include "widgets/NoLeadingSpaceFormatter.h"

#include "platform/api/FirebaseAuthException.h"
#include "widgets/AuthService.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QPainterPath>
#include <QTest>

#include <limits>

// Data-driven Qt Test checks for the hexadecimal conversions, three text input formatters, the
// scroll offset adjustment, the tooltip outline and the sign-out path of the authentication
// service. Each test slot has a matching _data slot that adds named rows, and QFETCH reads that
// row's columns by name and type. The metatype declaration lets TextEditingValue be used as a
// column type. FakeAuth and settle turn the coroutine-based sign-out into a plain result: settle
// blocks on the task until it finishes and reports any Firebase error code as a string.
Q_DECLARE_METATYPE(TextEditingValue)

namespace {
// An Authentication client that answers sign-out after a turn of the event
// loop, or fails it.
class FakeAuth : public FirebaseAuthPlugin
{
public:
    // The flag is fixed at construction and decides whether signOut throws or counts a success.
    explicit FakeAuth(bool fail) : m_fail(fail) {}
    // Counts only sign-outs that finished without throwing, so a failing client leaves it at 0.
    int signOuts = 0;
    QCoro::Task<void> useAuthEmulator(QString, int) override { co_return; }
    QCoro::Task<void> signOut() override
    {
        // The sleep makes the coroutine actually suspend, so the caller must really await the
        // result rather than get it synchronously.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (m_fail)
            throw FirebaseAuthException(QStringLiteral("network-request-failed"), QStringLiteral("offline"));
        ++signOuts;
    }
    // The remaining overrides finish immediately with empty values; these tests never use them.
    QCoro::Task<QString> sendVerificationCode(QString) override { co_return QString(); }
    QCoro::Task<FirebaseUser> signInWithPhoneNumber(QString, QString) override { co_return FirebaseUser{}; }
    std::optional<FirebaseUser> currentUser() const override { return std::nullopt; }

private:
    bool m_fail;
};

// Runs the task to its end; the error code of a Firebase failure, or "".
QString settle(QCoro::Task<void> task)
{
    QString code;
    // The task and the output pointer are parameters rather than captures, so they are moved into
    // the coroutine frame and stay valid while it is suspended.
    auto wrapper = [](QCoro::Task<void> inner, QString *out) -> QCoro::Task<void> {
        try {
            // Any FirebaseException rethrown by the awaited task lands in the handler below; other
            // exception types propagate out of waitFor.
            co_await std::move(inner);
        } catch (const FirebaseException &e) {
            *out = e.code();
        }
    };
    // waitFor runs the event loop until the wrapper finishes, so the pointer to the local code is
    // never used after settle returns.
    QCoro::waitFor(wrapper(std::move(task), &code));
    return code;
}
} // namespace

class TestHelpers : public QObject
{
    Q_OBJECT
private slots:
    void intToHexOut_data();
    void intToHexOut();
    void hexToInt_data();
    void hexToInt();
    void hexToIntRejects_data();
    void hexToIntRejects();

    void noLeadingSpace_data();
    void noLeadingSpace();
    void lengthLimit_data();
    void lengthLimit();
    void digitsOnly_data();
    void digitsOnly();

    void scrollStep_data();
    void scrollStep();

    void tooltipOutline_data();
    void tooltipOutline();
    void tooltipScaledIsPlainRectangle();

    void authServiceSignOut_data();
    void authServiceSignOut();
};

void TestHelpers::intToHexOut_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");
    // Results are upper case and padded to at least two characters, so 5 gives "05" while 256
    // keeps its three digits.
    QTest::newRow("0") << qint64(0) << "00";
    QTest::newRow("5") << qint64(5) << "05";
    QTest::newRow("10") << qint64(10) << "0A";
    QTest::newRow("15") << qint64(15) << "0F";
    QTest::newRow("16") << qint64(16) << "10";
    QTest::newRow("171") << qint64(171) << "AB";
    QTest::newRow("255") << qint64(255) << "FF";
    QTest::newRow("256") << qint64(256) << "100";
    QTest::newRow("4095") << qint64(4095) << "FFF";
    // The padding counts the sign, so -5 is already two characters and gets no zero, while -255
    // becomes "-FF".
    QTest::newRow("-5 (two characters already)") << qint64(-5) << "-5";
    QTest::newRow("-255") << qint64(-255) << "-FF";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "7FFFFFFFFFFFFFFF";
    // The minimum has no positive counterpart, so its magnitude must be formed without negating
    // the value first.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-8000000000000000";
}

void TestHelpers::intToHexOut()
{
    QFETCH(qint64, value);
    QFETCH(QString, expected);
    QCOMPARE(::intToHexOut(value), expected);
    // Each expected string must parse back to the original value, including the minimum and the
    // negative rows.
    QCOMPARE(::hexToInt(expected), value); // and back
}

void TestHelpers::hexToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("00") << "00" << qint64(0);
    QTest::newRow("upper case") << "0A" << qint64(10);
    QTest::newRow("lower case") << "ff" << qint64(255);
    QTest::newRow("mixed case") << "aB" << qint64(171);
    // Surrounding whitespace is accepted, but whitespace between the sign and the digits is
    // rejected, as the rows below show.
    QTest::newRow("blanks around") << " ff " << qint64(255);
    QTest::newRow("tab and newline around") << "\tFFF\n" << qint64(4095);
    QTest::newRow("plus sign") << "+1A" << qint64(26);
    QTest::newRow("minus sign") << "-1a" << qint64(-26);
    QTest::newRow("leading zeros") << "000100" << qint64(256);
    QTest::newRow("largest") << "7fffffffffffffff" << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << "-8000000000000000" << std::numeric_limits<qint64>::min();
}

void TestHelpers::hexToInt()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QCOMPARE(::hexToInt(text), expected);
}

void TestHelpers::hexToIntRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("sign only") << "-";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("0x prefix") << "0x1A";
    QTest::newRow("letter beyond f") << "1G";
    QTest::newRow("blank inside") << "1 2";
    QTest::newRow("blank after the sign") << "- 1";
    QTest::newRow("decimal point") << "1.5";
    // This is one more than the largest positive value, while the same digits with a minus sign
    // are accepted as the minimum.
    QTest::newRow("beyond 64 bits") << "8000000000000000";
    QTest::newRow("far beyond 64 bits") << "123456789abcdef01";
    QTest::newRow("full-width digit") << QString::fromUtf8("\xEF\xBC\x91");
}

void TestHelpers::hexToIntRejects()
{
    QFETCH(QString, text);
    // Every row must throw FormatException specifically; returning any value fails the row.
    QVERIFY_THROWS_EXCEPTION(FormatException, ::hexToInt(text));
}

void TestHelpers::noLeadingSpace_data()
{
    QTest::addColumn<TextEditingValue>("oldValue");
    QTest::addColumn<TextEditingValue>("newValue");
    QTest::addColumn<TextEditingValue>("expected");
    // collapsed builds a value whose selection base and extent are both the given caret position.
    const auto at = TextEditingValue::collapsed;
    QTest::newRow("blank into an empty field") << at("", 0) << at(" ", 1) << at("", 0);
    QTest::newRow("blanks only") << at("  ", 2) << at("   ", 3) << at("", 0);
    QTest::newRow("blank, letter, blank loses the last blank") << at(" a", 2) << at(" a ", 3) << at(" a", 2);
    // When the text starts with a blank, trailing whitespace is dropped and the caret is moved to
    // the end: " abc " with the caret at 3 becomes " abc" with the caret at 4.
    QTest::newRow("caret moves to the end") << at(" ac", 2) << at(" abc ", 3) << at(" abc", 4);
    QTest::newRow("trailing tab and newline go too") << at(" a", 2) << at(" a\t\n", 4) << at(" a", 2);
    QTest::newRow("letter first keeps trailing blanks") << at("a ", 2) << at("a  ", 3) << at("a  ", 3);
    QTest::newRow("letter first keeps its selection") << at("abc", 3) << TextEditingValue{"abcd", 1, 3}
                                                      << TextEditingValue{"abcd", 1, 3};
    // Only a space counts as a leading blank here; a leading tab leaves the text untouched.
    QTest::newRow("tab first is not a blank") << at("", 0) << at("\t", 1) << at("\t", 1);
    QTest::newRow("leading blanks stay") << at("  x", 3) << at("  xy", 4) << at("  xy", 4);
}

void TestHelpers::noLeadingSpace()
{
    QFETCH(TextEditingValue, oldValue);
    QFETCH(TextEditingValue, newValue);
    QFETCH(TextEditingValue, expected);
    // A fresh formatter is used for each row, so no state carries over between rows.
    const TextEditingValue actual = NoLeadingSpaceFormatter().formatEditUpdate(oldValue, newValue);
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.selectionBase, expected.selectionBase);
    QCOMPARE(actual.selectionExtent, expected.selectionExtent);
}

void TestHelpers::lengthLimit_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<TextEditingValue>("oldValue");
    QTest::addColumn<TextEditingValue>("newValue");
    QTest::addColumn<TextEditingValue>("expected");
    const auto at = TextEditingValue::collapsed;
    QTest::newRow("within the limit") << 5 << at("abcd", 4) << at("abcde", 5) << at("abcde", 5);
    QTest::newRow("full field refuses a character") << 5 << at("abcde", 5) << at("abcdef", 6) << at("abcde", 5);
    // When the old text is already at the limit and nothing is selected, the old value is returned
    // as is, caret included.
    QTest::newRow("full field refuses it in the middle") << 5 << at("abcde", 2) << at("abXcde", 3) << at("abcde", 2);
    QTest::newRow("paste is cut at the limit") << 5 << at("ab", 2) << at("ab1234567", 9) << at("ab123", 5);
    // With the whole text selected the paste replaces it and is then cut to five characters.
    QTest::newRow("full field with a selection takes a cut paste")
        << 5 << TextEditingValue{"abcde", 0, 5} << at("0123456", 7) << at("01234", 5);
    // The limit counts characters, not UTF-16 units: the emoji takes two units, so the caret is at
    // 4, yet "ab" plus the emoji counts as three.
    QTest::newRow("an emoji counts once") << 3 << at("ab", 2) << at(QString::fromUtf8("ab\xF0\x9F\x98\x80"), 4)
                                          << at(QString::fromUtf8("ab\xF0\x9F\x98\x80"), 4);
    // The cut drops the second emoji whole rather than keeping half of a surrogate pair.
    QTest::newRow("an emoji is never split") << 3 << at("ab", 2)
                                             << at(QString::fromUtf8("ab\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), 6)
                                             << at(QString::fromUtf8("ab\xF0\x9F\x98\x80"), 4);
}

void TestHelpers::lengthLimit()
{
    QFETCH(int, maxLength);
    QFETCH(TextEditingValue, oldValue);
    QFETCH(TextEditingValue, newValue);
    QFETCH(TextEditingValue, expected);
    const TextEditingValue actual = LengthLimitingTextInputFormatter(maxLength).formatEditUpdate(oldValue, newValue);
    QCOMPARE(actual.text, expected.text);
    // Only the text and the caret end are compared, so the selection base is not checked here.
    QCOMPARE(actual.selectionExtent, expected.selectionExtent);
}

void TestHelpers::digitsOnly_data()
{
    QTest::addColumn<TextEditingValue>("newValue");
    QTest::addColumn<TextEditingValue>("expected");
    const auto at = TextEditingValue::collapsed;
    QTest::newRow("digits pass") << at("0123", 4) << at("0123", 4);
    // The caret keeps the digits that were before it: of "1a2" two digits remain, so the caret
    // moves from 3 to 2.
    QTest::newRow("letters go, caret follows") << at("1a2b", 3) << at("12", 2);
    QTest::newRow("sign and point go") << at("+4.5", 4) << at("45", 2);
}

void TestHelpers::digitsOnly()
{
    QFETCH(TextEditingValue, newValue);
    QFETCH(TextEditingValue, expected);
    // The old value is an empty default, so these rows exercise filtering of the new value alone.
    const TextEditingValue actual = FilteringTextInputFormatter::digitsOnly()->formatEditUpdate({}, newValue);
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.selectionExtent, expected.selectionExtent);
}

void TestHelpers::scrollStep_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("proposed");
    QTest::addColumn<int>("expected");
    // Extent 0 to 1000.
    QTest::newRow("towards the end") << 100 << 160 << 240;
    QTest::newRow("towards the start") << 500 << 440 << 360;
    // 900 plus 140 would be 1040, so the result is clamped to the extent's end of 1000.
    QTest::newRow("clamped at the end") << 900 << 960 << 1000;
    QTest::newRow("at the end stays") << 1000 << 1000 << 1000;
    QTest::newRow("clamped at the start") << 50 << 0 << 0;
    QTest::newRow("no movement") << 300 << 300 << 300;
}

void TestHelpers::scrollStep()
{
    QFETCH(int, current);
    QFETCH(int, proposed);
    QFETCH(int, expected);
    // The last two arguments are the minimum and maximum of the scroll extent used by every row.
    QCOMPARE(AdjustableScrollController::adjustedOffset(current, proposed, 0, 1000), expected);
}

void TestHelpers::tooltipOutline_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QList<QPointF>>("corners");
    // The end points of each segment in order: corners, the notch and the
    // open end on the left edge.
    QTest::newRow("200 x 100") << QRectF(0, 0, 200, 100)
                               << QList<QPointF>{{0, 10},  {10, 0},   {170, 0},  {180, -10}, {190, 0},
                                                 {200, 10}, {200, 90}, {190, 100}, {10, 100},  {0, 90}};
    // The outline is built in the rectangle's own frame, so an offset rectangle yields the same
    // points as one at the origin.
    QTest::newRow("position is not used") << QRectF(50, 70, 200, 100)
                                          << QList<QPointF>{{0, 10},  {10, 0},   {170, 0},  {180, -10}, {190, 0},
                                                            {200, 10}, {200, 90}, {190, 100}, {10, 100},  {0, 90}};
    QTest::newRow("120 x 48") << QRectF(0, 0, 120, 48)
                              << QList<QPointF>{{0, 10},  {10, 0},  {90, 0},  {100, -10}, {110, 0},
                                                {120, 10}, {120, 38}, {110, 48}, {10, 48},   {0, 38}};
}

void TestHelpers::tooltipOutline()
{
    QFETCH(QRectF, rect);
    QFETCH(QList<QPointF>, corners);
    const TooltipShape shape;
    // A default shape has no margins, so the outline is expected to fit the rectangle itself apart
    // from the notch.
    QCOMPARE(shape.dimensions(), QMarginsF());
    const QPainterPath path = shape.getOuterPath(rect);
    // Quadratic corners become cubic segments: skip their control points.
    QList<QPointF> ends;
    // Each cubic segment is stored as a CurveToElement holding the first control point, then two
    // CurveToDataElements holding the second control point and the end point, so only the last of
    // them is kept.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::CurveToElement)
            continue;
        if (e.type == QPainterPath::CurveToDataElement
            && (i + 1 < path.elementCount() && path.elementAt(i + 1).type == QPainterPath::CurveToDataElement))
            continue;
        ends.append(QPointF(e.x, e.y));
    }
    QCOMPARE(ends, corners);
    // The corners bulge towards the rectangle's own corners.
    QVERIFY(!path.contains(QPointF(1, 1)));
    QVERIFY(path.contains(QPointF(rect.width() / 2, rect.height() / 2)));
    // The notch apex sits at 10 above the top edge, so a point 5 above lies inside it.
    QVERIFY(path.contains(QPointF(rect.width() - 20, -5))); // inside the notch
}

void TestHelpers::tooltipScaledIsPlainRectangle()
{
    // Scaling by 2.0 is expected to yield a shape that reports itself as a plain rectangle.
    const TooltipShape scaled = TooltipShape().scale(2.0);
    QVERIFY(scaled.isPlainRectangle());
    const QRectF rect(0, 0, 200, 100);
    QCOMPARE(scaled.getOuterPath(rect).boundingRect(), rect);
    QVERIFY(scaled.getOuterPath(rect).contains(QPointF(1, 1))); // square corners, no notch
    // The unscaled shape reaches 10 above the rectangle because of the notch, unlike the scaled
    // one, whose bounds equal the rectangle.
    QCOMPARE(TooltipShape().getOuterPath(rect).boundingRect().top(), -10.0);
}

void TestHelpers::authServiceSignOut_data()
{
    QTest::addColumn<QString>("client"); // "answers", "fails" or "missing"
    QTest::addColumn<QString>("errorCode");
    QTest::newRow("signs out") << "answers" << "";
    QTest::newRow("client error passes through") << "fails" << "network-request-failed";
    QTest::newRow("no Authentication instance") << "missing" << "no-app";
}

void TestHelpers::authServiceSignOut()
{
    QFETCH(QString, client);
    QFETCH(QString, errorCode);
    // For the "missing" row the pointer stays null, and the service is expected to fail with the
    // code "no-app".
    std::shared_ptr<FakeAuth> auth;
    if (client != QLatin1String("missing"))
        auth = std::make_shared<FakeAuth>(client == QLatin1String("fails"));
    AuthService service(auth);
    QCOMPARE(settle(service.signOut()), errorCode);
    if (auth)
        QCOMPARE(auth->signOuts, errorCode.isEmpty() ? 1 : 0);
}

// The macro creates a core application without a GUI, which supplies the event loop that the timer
// inside FakeAuth and waitFor rely on.
QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
