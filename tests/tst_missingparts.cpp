// The parts that the program loads when first needed (charts, phone numbers,
// the keychain), each missing from the start of this process: the user is
// told where the missing part would be met (the chart's place and a picture
// of the chart, the phone-number field, the sign-in whose session cannot be
// kept), not only the diagnostic output.

#include "AwaitTask.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "global/OnDemandLibrary.h"
#include "pages/login/LoginPageState.h"
#include "platform/SecretServiceCredentialStore.h"
#include "widgets/ChartWidget.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PhoneNumberLibrary.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

class MissingPartsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        OnDemandLibrary::treatAsMissing(
            {QStringLiteral("UlvoCharts"), QStringLiteral("UlvoPhoneNumbers"), QStringLiteral("UlvoKeychain")});
    }

    void chartPlaceSaysSo()
    {
        QWidget window;
        auto *chart = new ChartWidget(&window);
        chart->setGeometry(0, 0, 500, 200);
        window.resize(500, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *said = chart->findChild<QLabel *>(QStringLiteral("chartsMissing"));
        QVERIFY(said);
        QVERIFY(said->isVisible());
        QCOMPARE(said->text(), ChartWidget::missingText());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(said);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), ChartWidget::missingText());

        // A picture of the chart (a report's) says it too: it is not blank.
        ChartSpec spec;
        spec.background = Qt::white;
        const QImage picture = ChartWidget::renderSpec(spec, QSize(400, 150));
        bool written = false;
        for (int y = 0; y < picture.height() && !written; ++y)
            for (int x = 0; x < picture.width() && !written; ++x)
                written = picture.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY(written);
    }

    void phoneFieldSaysSo()
    {
        QVERIFY(!PhoneNumberLibrary::loaded());
        QWidget window;
        auto *field = new PhoneNumberField(nullptr, PhoneNumber::forCountry(QStringLiteral("GB")), &window);
        field->setFixedWidth(280);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *said = field->findChild<QLabel *>(QStringLiteral("phoneLibraryMissing"));
        QVERIFY(said);
        QVERIFY(said->isVisible());
        QCOMPARE(said->text(), PhoneNumberField::missingLibraryText());
        // Below the box, inside the field.
        QVERIFY(said->geometry().top() >= field->lineEdit()->parentWidget()->geometry().bottom());
        QVERIFY(field->rect().contains(said->geometry()));
    }

    // Without the keychain the sign-in works for this run and says that it
    // will not outlast it.
    void signInSaysTheSessionIsNotKept()
    {
        LocalBackend backend;
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(),
                                       std::make_shared<SecretServiceCredentialStore>(QStringLiteral("ulvo-test"), 2s));
        LoginPageState state;
        QSignalSpy pages(&state, &LoginPageState::pageRequested);
        QSignalSpy alerts(&state, &LoginPageState::alertRequested);
        state.loginUserController.setText(QStringLiteral("demo"));
        state.loginPasswordController.setText(QStringLiteral("UlvoDemoPass2026"));
        awaitTask(state.onLoginButtonClick());
        QCOMPARE(pages.size(), 1);
        QTRY_COMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().first().toString(), LoginPageState::sessionNotKeptText());
        QVERIFY(awaitTask(LocalStorageService::getToken()).has_value());
    }
};

QTEST_MAIN(MissingPartsTest)
#include "tst_missingparts.moc"
