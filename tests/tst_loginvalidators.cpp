// The sign-in page's validators and field limits: every validator's messages
// and limits, the forgot-password e-mail pattern, what the validators write
// to the debug console, and what the page's fields accept as typed.

#include "pages/login/DialogWithTextField.h"
#include "pages/login/LoginPage.h"
#include "pages/login/LoginPageState.h"
#include "widgets/DialogRoute.h"
#include "widgets/Navigator.h"
#include "widgets/TextFormField.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using Validator = std::function<std::optional<QString>(const QString &)>;

// Debug output of the validators, collected while a Capture is alive.
QStringList &captured()
{
    // The list is a function-local static, so every Capture and the handler share one buffer, and
    // it outlives any single test row.
    static QStringList lines;
    return lines;
}

// The message type and context are ignored, so debug, warning and any other message the validators
// print all land in the list as plain text.
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured().append(message);
}

// Clears the buffer and installs collect when constructed, and puts back whichever handler was
// active before when destroyed, so output is captured only for the lifetime of one Capture.
struct Capture
{
    QtMessageHandler previous;
    Capture()
    {
        captured().clear();
        previous = qInstallMessageHandler(collect);
    }
    ~Capture() { qInstallMessageHandler(previous); }
};

// Appends piece count times; a count of zero or less yields an empty string. For example, ("a",
// 14) gives a 14-letter string.
QString repeated(const QString &piece, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// A window whose page stack holds the sign-in page.
struct Shell
{
    QWidget window;
    QStackedWidget *stack = new QStackedWidget;
    std::unique_ptr<Navigator> navigator;
    LoginPage *page = new LoginPage;

    // The layout reparents the stack into the window. The navigator is then made the global root
    // before the page is pushed, so the page can reach navigation through Navigator::setRoot.
    Shell()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
        navigator = std::make_unique<Navigator>(stack);
        Navigator::setRoot(navigator.get());
        navigator->push(page);
        window.resize(1000, 800);
        window.show();
    }
    // The destructor body runs before the members are destroyed, so the global root is cleared
    // while the navigator still exists and no later test sees a pointer to a freed navigator.
    ~Shell() { Navigator::setRoot(nullptr); }
};

enum class Field { LoginUser, LoginPassword, SignupEmail, SignupUsername, SignupPassword, SignupConfirm, ForgotEmail };

// Returns the text field for one Field value, first bringing the page into the state that shows
// that field.
TextFormField *fieldOf(LoginPage *page, Field field)
{
    switch (field) {
    case Field::LoginUser:
        return page->loginUserField();
    case Field::LoginPassword:
        return page->loginPasswordField();
    // The forgot-password field lives in the dialog's content, so the dialog is displayed before
    // its field is fetched.
    case Field::ForgotEmail:
        page->displayDialog();
        return page->forgotContent()->emailField();
    default:
        break;
    }
    // Every value not returned above is a sign-up field, and those are reached only after the
    // state switches to the sign-up form.
    page->state()->showSignupForm();
    switch (field) {
    case Field::SignupEmail:
        return page->signupEmailField();
    case Field::SignupUsername:
        return page->signupUsernameField();
    case Field::SignupPassword:
        return page->signupPasswordField();
    // SignupConfirm is the only value left at this point.
    default:
        return page->signupConfirmField();
    }
}

} // namespace

// Registering both types lets QTest data columns and QFETCH carry a std::function validator and
// the Field enum.
Q_DECLARE_METATYPE(Validator)
Q_DECLARE_METATYPE(Field)

class LoginValidatorsTest : public QObject
{
    Q_OBJECT

private slots:
    void validators_data()
    {
        QTest::addColumn<Validator>("validator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: valid

        // Each row pairs a validator with an input and the message expected. For example, "x"
        // passes the user-name check and returns no message.
        const Validator email = &LoginPageState::validateEmail;
        const Validator username = &LoginPageState::validateUsername;
        const Validator password = [](const QString &t) { return LoginPageState::validatePassword(t); };
        const Validator phone = &LoginPageState::validatePhoneNumber;

        // Per these rows, the e-mail validator only checks for emptiness: any non-empty text, even
        // a single blank, passes.
        QTest::newRow("e-mail empty") << email << "" << "Username is required";
        QTest::newRow("e-mail any text") << email << "not an address" << "";
        QTest::newRow("e-mail one blank") << email << " " << "";
        QTest::newRow("user name empty") << username << "" << "Username is required";
        QTest::newRow("user name") << username << "x" << "";
        QTest::newRow("password empty") << password << "" << "Password is required";
        QTest::newRow("password 1") << password << "a" << "Password must be at least 15 characters";
        // 14 and 15 mark the boundary: 14 letters still return the length message and 15 return
        // none.
        QTest::newRow("password 14") << password << repeated("a", 14) << "Password must be at least 15 characters";
        QTest::newRow("password 15") << password << repeated("a", 15) << "";
        QTest::newRow("password 20") << password << repeated("a", 20) << "";
        // Characters as typed: 14 accented letters are 14, not 28 bytes.
        QTest::newRow("password 14 accented") << password << repeated("é", 14)
                                              << "Password must be at least 15 characters";
        QTest::newRow("phone empty") << phone << "" << "Phone Number is required";
        QTest::newRow("phone any text") << phone << "12" << "";
    }

    void validators()
    {
        QFETCH(Validator, validator);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // A nullopt result becomes an empty string, so a valid input matches an empty message
        // column.
        QCOMPARE(validator(text).value_or(QString()), message);
    }

    void confirmPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");

        const QString fifteen = repeated("b", 15);
        // The rows show the order of checks: empty first, then the length of the confirmation even
        // when it equals the password, and then equality.
        QTest::newRow("empty") << fifteen << "" << "ConfrimPassword is required";
        QTest::newRow("14, equal to the password") << repeated("b", 14) << repeated("b", 14)
                                                   << "ConfrimPassword must be at least 15 characters";
        QTest::newRow("15, different") << fifteen << repeated("c", 15) << "Password and ConfirmPassword must be same";
        QTest::newRow("15, equal") << fifteen << fifteen << "";
        QTest::newRow("20, equal") << repeated("d", 20) << repeated("d", 20) << "";
        // Same letters in a different case still count as different, so the comparison is
        // case-sensitive.
        QTest::newRow("differs in letter case") << "AbcdefghijklmnoP" << "abcdefghijklmnop"
                                                << "Password and ConfirmPassword must be same";
    }

    // Against the sign-up "Password" field's current text.
    void confirmPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        LoginPageState state;
        // This one-argument overload compares against the sign-up password controller's text, so
        // that text has to be set before validating.
        state.signupPasswordController.setText(password);
        QCOMPARE(state.validateConfirmPassword(confirm).value_or(QString()), message);
    }

    void emailDialog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("Invalid format. Please try again.");

        QTest::newRow("empty") << "" << "Email is required";
        QTest::newRow("plain") << "demo@ulvo.test" << "";
        QTest::newRow("dotted local part") << "first.last@mail.example.co.uk" << "";
        QTest::newRow("plus and hyphen") << "a+b@my-host.org" << "";
        QTest::newRow("quoted local part") << "\"john doe\"@example.com" << "";
        QTest::newRow("IPv4 in brackets") << "user@[192.168.0.1]" << "";
        QTest::newRow("IPv4 one-digit groups") << "user@[1.2.3.4]" << "";
        QTest::newRow("IPv4 four digits") << "user@[1234.2.3.4]" << invalid;
        QTest::newRow("IPv4 without brackets") << "user@192.168.0.1" << invalid;
        QTest::newRow("no at sign") << "demo.ulvo.test" << invalid;
        QTest::newRow("user name only") << "demo" << invalid;
        QTest::newRow("last label one letter") << "demo@ulvo.t" << invalid;
        QTest::newRow("last label digits") << "demo@ulvo.12" << invalid;
        QTest::newRow("no dot in domain") << "demo@localhost" << invalid;
        QTest::newRow("two at signs") << "a@b@ulvo.test" << invalid;
        QTest::newRow("blank in local part") << "de mo@ulvo.test" << invalid;
        QTest::newRow("no-break space in local part") << QString("de\u00A0mo@ulvo.test") << invalid;
        QTest::newRow("leading dot") << ".demo@ulvo.test" << invalid;
        QTest::newRow("double dot") << "de..mo@ulvo.test" << invalid;
        // A trailing line break is rejected, so the match covers the whole input and does not stop
        // at a line end.
        QTest::newRow("trailing line break") << "demo@ulvo.test\n" << invalid;
        QTest::newRow("underscore in domain") << "demo@ul_vo.test" << invalid;
        QTest::newRow("comma") << "de,mo@ulvo.test" << invalid;
        QTest::newRow("empty local part") << "@ulvo.test" << invalid;
    }

    void emailDialog()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(LoginPageState::validateEmailDialog(text).value_or(QString()), message);
    }

    void emailPatternIsTheOneOfTheServer()
    {
        // Only the length and both ends of the pattern are pinned, so a change anywhere in it that
        // alters its size still fails.
        QCOMPARE(LoginPageState::emailPattern().size(), 153);
        QVERIFY(LoginPageState::emailPattern().startsWith("^(([^<>()[\\]\\\\.,;:\\s@\\\"]+"));
        QVERIFY(LoginPageState::emailPattern().endsWith("[a-zA-Z]{2,}))$"));
    }

    // Every validator but the user name's writes the length of what it checks;
    // the password validators write nothing at all.
    void diagnostics_data()
    {
        QTest::addColumn<Validator>("validator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");

        const QString secret = QStringLiteral("SecretPassw0rd!!");
        // The expected line contains two spaces between the label and the number; the number is
        // the QString length, so "7400 123456" gives 11 because the blank counts.
        QTest::newRow("e-mail") << Validator(&LoginPageState::validateEmail) << "abc"
                                << QStringList{"value.length  3"};
        QTest::newRow("phone") << Validator(&LoginPageState::validatePhoneNumber) << "7400 123456"
                               << QStringList{"value.length  11"};
        QTest::newRow("forgot-password e-mail") << Validator(&LoginPageState::validateEmailDialog) << "a@b.cd"
                                                << QStringList{"value.length  6"};
        QTest::newRow("user name") << Validator(&LoginPageState::validateUsername) << "someone" << QStringList{};
        QTest::newRow("password") << Validator([](const QString &t) { return LoginPageState::validatePassword(t); })
                                  << secret << QStringList{};
        QTest::newRow("short password")
            << Validator([](const QString &t) { return LoginPageState::validatePassword(t); }) << "short"
            << QStringList{};
        // The captured secret is used as the password, and the confirmation differs by one
        // trailing letter, so the mismatch path runs without writing anything.
        QTest::newRow("confirmation") << Validator([secret](const QString &t) {
            return LoginPageState::validateConfirmPassword(t, secret);
        }) << secret + "x" << QStringList{};
    }

    void diagnostics()
    {
        QFETCH(Validator, validator);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        // Capture is created before the call, so only lines written by this single validator call
        // are compared.
        Capture capture;
        validator(text);
        QCOMPARE(captured(), lines);
    }

    // What each field of the page takes as typed: its length limit, and a
    // blank typed into it while it is empty.
    void fieldLimits_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("maxLength");

        // For example, sign-in Password takes 20 'k's, and the "xyz" typed afterwards leaves both
        // the controller and the edit at those 20.
        QTest::newRow("Username or Email") << Field::LoginUser << 50;
        QTest::newRow("sign-in Password") << Field::LoginPassword << 20;
        QTest::newRow("Email") << Field::SignupEmail << 50;
        QTest::newRow("Username") << Field::SignupUsername << 20;
        QTest::newRow("sign-up Password") << Field::SignupPassword << 20;
        QTest::newRow("Confirm Password") << Field::SignupConfirm << 20;
        QTest::newRow("forgot-password Email") << Field::ForgotEmail << 50;
    }

    void fieldLimits()
    {
        QFETCH(Field, field);
        QFETCH(int, maxLength);
        // A fresh Shell per row gives each field an unopened dialog and a page still showing the
        // sign-in form.
        Shell shell;
        TextFormField *input = fieldOf(shell.page, field);
        QVERIFY(input);
        QLineEdit *edit = input->lineEdit();
        // Focus is needed so the simulated keys reach this line edit.
        edit->setFocus();

        // A space typed into the empty field is dropped: both the controller and the visible edit
        // stay empty.
        QTest::keyClick(edit, Qt::Key_Space);
        QCOMPARE(input->controller()->text(), QString());
        QCOMPARE(edit->text(), QString());

        const QString full = repeated("k", maxLength);
        QTest::keyClicks(edit, full);
        // The controller must track the edit keystroke by keystroke, not only on submit.
        QCOMPARE(input->controller()->text(), full);
        QTest::keyClicks(edit, "xyz");
        QCOMPARE(input->controller()->text(), full);
        QCOMPARE(edit->text(), full);
    }
};

// Supplies main and the application object that Shell's widgets need.
QTEST_MAIN(LoginValidatorsTest)
#include "tst_loginvalidators.moc"
