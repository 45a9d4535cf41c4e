// Personal data stays out of the diagnostic output: a default run of the
// sign-up save, a weather request and a reading upload (over real HTTP to the
// local fake back end) writes no phone number, coordinate, reading or
// waveform to the debug console; with the category "ulvo.profile.data"
// switched on the same runs do write them (so the capture sees what is
// written). And the masking of a request's query values.

#include "AwaitTask.h"
#include "FakePositionSource.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "device/ReadingUpload.h"
#include "global/Diagnostics.h"
#include "global/LocalStorageService.h"
#include "pages/login/LoginPage.h"
#include "pages/login/LoginPageState.h"
#include "pages/readingdesktop/live/LiveCharts.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "repository/LiveRedingRepository.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/PhoneNumberField.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A run of one flow; gives the texts that must not reach the default output
// (a number's digits count whatever separates them).
using Flow = std::function<QStringList(LocalBackend &backend)>;

const QString kTypedNumber = QStringLiteral("7400123459");

QStringList signUpSave(LocalBackend &)
{
    LoginPage page;
    page.resize(1550, 800);
    page.show();
    page.signupLink()->click();
    PhoneNumberField *field = page.phoneField();
    if (!field)
        return {QStringLiteral("(no phone field)")};
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), kTypedNumber);
    page.state()->saveForm(LoginForm::SignUp);
    return {kTypedNumber};
}

QStringList weatherRequest(LocalBackend &backend)
{
    backend.signIn("demo");
    LiveWeather::setPositionSourceFactory(
        [] { return std::make_unique<FakePositionSource>(FakePositionSource::Script{}); });
    {
        LiveWeather weather;
        awaitTask(weather.getForcastData(51.515419, -0.141099));
    }
    LiveWeather::setPositionSourceFactory({});
    if (backend->requestsTo("/WeatherForecast/weather").size() != 1)
        return {QStringLiteral("(no weather request)")};
    return {QStringLiteral("51515419"), QStringLiteral("0141099")};
}

QStringList readingUpload(LocalBackend &backend)
{
    backend.signIn("demo");
    ReadingUpload::Values values;
    values.heartRate = 137;
    values.spo2 = 93;
    for (int i = 0; i < ReadingUpload::kBlockSize; ++i) {
        values.waveform1[i] = char(0xA0 + i % 7);
        values.waveform2[i] = char(0x30 + i % 11);
    }
    ReadingUpload upload(std::make_shared<LiveRedingRepository>());
    upload.setLatest(values);
    awaitTask(upload.upload());
    const auto sent = backend->requestsTo("/api/reading/addreading");
    if (sent.size() != 1)
        return {QStringLiteral("(no upload)")};
    const FakeJson body = sent.front().json();
    // A piece of each waveform's text is enough to find it.
    return {QString::fromStdString(body["raw_1"].get<std::string>()).left(40),
            QString::fromStdString(body["raw_2"].get<std::string>()).left(40), QStringLiteral("\"heart_rate\":137"),
            QStringLiteral("\"spo2\":93")};
}

bool holds(const QString &line, const QString &text)
{
    if (line.contains(text))
        return true;
    // Numbers are found whatever separates their digits.
    bool digitsOnly = !text.isEmpty();
    for (const QChar c : text)
        digitsOnly = digitsOnly && c.isDigit();
    if (!digitsOnly)
        return false;
    QString digits;
    for (const QChar c : line)
        if (c.isDigit())
            digits += c;
    return digits.contains(text);
}

} // namespace

Q_DECLARE_METATYPE(Flow)

// Writes one line to the debug console.
using Writer = std::function<void()>;
Q_DECLARE_METATYPE(Writer)

class DiagnosticsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;

private slots:
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
    }

    void cleanup()
    {
        QLoggingCategory::setFilterRules(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    void personalDataOnlyUnderItsCategory_data()
    {
        QTest::addColumn<Flow>("flow");
        QTest::addColumn<bool>("categoryOn");
        const std::pair<const char *, Flow> flows[] = {
            {"sign-up save", signUpSave},
            {"weather request", weatherRequest},
            {"reading upload", readingUpload},
        };
        for (const auto &[name, flow] : flows) {
            QTest::addRow("%s, default", name) << flow << false;
            QTest::addRow("%s, ulvo.profile.data on", name) << flow << true;
        }
    }

    void personalDataOnlyUnderItsCategory()
    {
        QFETCH(Flow, flow);
        QFETCH(bool, categoryOn);
        if (categoryOn)
            QLoggingCategory::setFilterRules(QStringLiteral("ulvo.profile.data.debug=true"));
        MessageCapture capture;
        const QStringList personal = flow(*m_backend);
        QVERIFY(!personal.isEmpty() && !personal.front().startsWith(u'('));

        QStringList found;
        for (const QString &text : personal) {
            for (const QString &line : capture.lines()) {
                if (holds(line, text))
                    found << line;
            }
        }
        if (categoryOn)
            QVERIFY2(!found.isEmpty(), "the category writes the data for a debugging run");
        else
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // The lines the program writes about what it does (here an axis label
    // of the live charts and a sign-in field's check) go through one
    // category, "ulvo.console": on by default, silenced by a logging rule.
    void debugConsoleLines_data()
    {
        QTest::addColumn<Writer>("write");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("silenced");
        const std::pair<const char *, Writer> writers[] = {
            {"axis label", [] { LiveCharts::heartRateLabel(60); }},
            {"field check", [] { LoginPageState::validateEmail(QStringLiteral("abc")); }},
        };
        const QString lines[] = {QStringLiteral("60"), QStringLiteral("value.length  3")};
        for (int i = 0; i < 2; ++i) {
            QTest::addRow("%s, default", writers[i].first) << writers[i].second << lines[i] << false;
            QTest::addRow("%s, ulvo.console off", writers[i].first) << writers[i].second << lines[i] << true;
        }
    }

    void debugConsoleLines()
    {
        QFETCH(Writer, write);
        QFETCH(QString, line);
        QFETCH(bool, silenced);
        if (silenced)
            QLoggingCategory::setFilterRules(QStringLiteral("ulvo.console=false"));
        MessageCapture capture;
        write();
        if (silenced) {
            QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join(u'\n')));
            return;
        }
        QCOMPARE(capture.lines(), QStringList{line});
        QCOMPARE(capture.categories(), QStringList{QStringLiteral("ulvo.console")});
    }

    void maskedQuery_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("masked");
        QTest::newRow("no query") << "http://h/api/x" << "http://h/api/x";
        QTest::newRow("coordinates") << "http://h/WeatherForecast/weather?lat=51.5&lon=-0.12"
                                     << "http://h/WeatherForecast/weather?lat=***&lon=***";
        QTest::newRow("empty value") << "http://h/p?a=&b=2" << "http://h/p?a=***&b=***";
        QTest::newRow("value without a name") << "http://h/p?51.5,-0.12" << "http://h/p?***";
        QTest::newRow("fragment kept") << "http://h/p?q=Leeds#top" << "http://h/p?q=***#top";
        QTest::newRow("empty query") << "http://h/p?" << "http://h/p?";
    }

    void maskedQuery()
    {
        QFETCH(QString, address);
        QFETCH(QString, masked);
        QCOMPARE(Diagnostics::maskedQuery(address), masked);
        QLoggingCategory::setFilterRules(QStringLiteral("ulvo.profile.data.debug=true"));
        QCOMPARE(Diagnostics::maskedQuery(address), address);
    }
};

QTEST_MAIN(DiagnosticsTest)
#include "tst_diagnostics.moc"
