// The program's Firebase Authentication client against the real
// Authentication emulator of firebase-tools (started by the test run): a code
// sent to a number, read back from the emulator, confirms the sign-in; wrong
// codes, unknown verifications and malformed numbers fail with their codes.

#include "AuthEmulator.h"
#include "AwaitTask.h"

#include "platform/api/FirebaseAuthException.h"

#include <QTest>

namespace {

// The error code of a failed call, empty on success.
template <typename T>
QString failureCode(QCoro::Task<T> task)
{
    try {
        awaitTask(task);
    } catch (const FirebaseException &error) {
        return error.code();
    }
    return {};
}

} // namespace

class TestFirebaseEmulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!AuthEmulator::address().isEmpty(), "no Authentication emulator was started"); }
    void init() { AuthEmulator::reset(); }

    void codeConfirmsTheSignIn()
    {
        auto auth = AuthEmulator::client();
        const QString number = QStringLiteral("+447400123456");
        const QString verification = awaitTask(auth->sendVerificationCode(number));
        QVERIFY(!verification.isEmpty());
        const QString code = AuthEmulator::codeFor(verification);
        QCOMPARE(code.size(), 6);

        const FirebaseUser user = awaitTask(auth->signInWithPhoneNumber(verification, code));
        QCOMPARE(user.phoneNumber, number);
        QVERIFY(!user.uid.isEmpty());
        QVERIFY(!user.idToken.isEmpty());
        QVERIFY(user.isNewUser);
        QCOMPARE(auth->currentUser()->uid, user.uid);

        // The same number again signs in the same account.
        const QString again = awaitTask(auth->sendVerificationCode(number));
        const FirebaseUser second = awaitTask(auth->signInWithPhoneNumber(again, AuthEmulator::codeFor(again)));
        QCOMPARE(second.uid, user.uid);
        QVERIFY(!second.isNewUser);

        awaitTask(auth->signOut());
        QVERIFY(!auth->currentUser());
    }

    void failures()
    {
        auto auth = AuthEmulator::client();
        const QString verification = awaitTask(auth->sendVerificationCode(QStringLiteral("+447400123457")));
        QString wrong = AuthEmulator::codeFor(verification);
        wrong[0] = wrong[0] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
        QCOMPARE(failureCode(auth->signInWithPhoneNumber(verification, wrong)),
                 QStringLiteral("invalid-verification-code"));
        QVERIFY(!auth->currentUser());
        QCOMPARE(failureCode(auth->signInWithPhoneNumber(QStringLiteral("no-such-verification"), wrong)),
                 QStringLiteral("invalid-verification-id"));
        QCOMPARE(failureCode(auth->sendVerificationCode(QStringLiteral("12"))), QStringLiteral("invalid-phone-number"));
        // The right code still works after a wrong one.
        QCOMPARE(failureCode(auth->signInWithPhoneNumber(verification, AuthEmulator::codeFor(verification))),
                 QString());
    }
};

QTEST_GUILESS_MAIN(TestFirebaseEmulator)
#include "tst_firebase_emulator.moc"
