/*
 * Shows either a sign-in or a sign-up form in a centred, scrolling column under the logo, and
 * rebuilds that form whenever LoginPageState switches which one it wants. All data lives in the
 * state: fields bind to its controllers, and buttons, links and dialogs call its methods through
 * QPointer guards. The state's signals drive redraw, the alerts and dialogs, and the pushing of
 * the next page. The state validates and saves through callbacks installed here, so messages
 * appear under this page's own fields. Controls sit in QPointers, so those of a form that was
 * never built, or that has been deleted, read as null.
 */
#include "pages/login/LoginPage.h"

#include "global/AppFonts.h"
#include "global/DebugConsole.h"
#include "global/Diagnostics.h"
#include "global/ProfileLog.h"
#include "main/MyApp.h"
#include "pages/ChatDoctorPage.h"
#include "pages/EditProfilePage.h"
#include "pages/HomePage.h"
#include "pages/login/DialogWithTextField.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AlertDialogs.h"
#include "widgets/AssetImages.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Form.h"
#include "widgets/LengthLimitingTextInputFormatter.h"
#include "widgets/Navigator.h"
#include "widgets/NoLeadingSpaceFormatter.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PrimaryButton.h"
#include "widgets/TextFormField.h"
#include "widgets/WidgetStyle.h"
#include "widgets/WindowOverlay.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The page's light background.
QColor pageBackground()
{
    return QColor::fromRgba(0xFFE9ECF5);
}

// Width of every field box; with the 24 px icon and the 10 px gap, each row is 24 + 10 + 246 = 280
// px wide, so centred rows line up on both sides.
const int kLoginFieldWidth = 246;
const int kLoginIconSize = 24;
const int kIconGap = 10;

// Each call makes a fresh NoLeadingSpaceFormatter and a LengthLimitingTextInputFormatter for
// maxLength, so no two fields share formatter objects.
TextInputFormatters limitedTo(int maxLength)
{
    return {std::make_shared<NoLeadingSpaceFormatter>(), std::make_shared<LengthLimitingTextInputFormatter>(maxLength)};
}

// Scales to size × ratio device pixels and tags the pixmap with that ratio, so it paints at `size`
// logical pixels. For example, 24×24 at ratio 2 gives a 48×48 bitmap drawn as 24×24.
// KeepAspectRatio fits the image inside the box rather than stretching it.
QPixmap scaledPicture(const QString &path, QSize size, qreal ratio)
{
    QPixmap picture =
        AssetImages::pixmap(path).scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// The close action shared by this page's alerts and confirm dialog. It goes through
// Navigator::popRoot with the tag "dialog".
void closeLoginTopRoute()
{
    Navigator::popRoot(QStringLiteral("dialog"));
}

} // namespace

// m_content starts without a parent and is reparented into the scroll area by setWidget below.
// m_column and m_logo belong to it, and m_state is a child of the page, so it dies with the page.
LoginPage::LoginPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new LoginPageState(this))
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
    , m_logo(new QLabel(m_content))
{
    setObjectName(QStringLiteral("LoginPage"));
    // Centred, and scrolling on its own where the window is too low.
    MyApp::setFitsAnyWindow(this);
    // Only the page fills its background; the viewport and content leave auto-fill off, so this
    // colour shows through the scroll area.
    QPalette background = palette();
    background.setColor(QPalette::Window, pageBackground());
    setPalette(background);
    setAutoFillBackground(true);

    m_scroll->setObjectName(QStringLiteral("loginScroll"));
    AccessibleWidgets::setRole(m_scroll, QAccessible::Pane, QStringLiteral("Sign in"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setObjectName(QStringLiteral("loginContent"));
    m_content->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);

    m_logo->setObjectName(QStringLiteral("logo"));
    // The logo image is scaled to fit inside this 168×128 box at the screen's pixel ratio.
    m_logo->setFixedSize(168, 128);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setPixmap(scaledPicture(QStringLiteral(":/assets/images/logo.png"), m_logo->size(), devicePixelRatioF()));

    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(0);
    // The equal stretches above the logo and below the form share the spare height, centring the
    // pair vertically when there is room.
    m_column->addStretch(1);
    m_column->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_column->addSpacing(16);
    // The form goes here (index 3), between the logo and the last stretch.
    m_column->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    // The forms validate and save through the page's widgets, so that the
    // messages show under the fields.
    m_state->setFormValidator([this](LoginForm which) {
        if (which == LoginForm::ForgotPassword) {
            if (!m_forgotContent)
                return !LoginPageState::validateEmailDialog(m_state->forgotEmailController.text());
            if (m_forgotContent->form()->validate())
                return true;
            // The keyboard goes to the field, which is described by its message.
            m_forgotContent->emailField()->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (!m_form)
            return false;
        if (m_form->validate())
            return true;
        focusFirstWrongField();
        return false;
    });
    // Saves whichever form the state names; if that form's widget does not exist, nothing is
    // saved.
    m_state->setFormSaver([this](LoginForm which) {
        if (which == LoginForm::ForgotPassword) {
            if (m_forgotContent)
                m_forgotContent->form()->save();
        } else if (m_form) {
            m_form->save();
        }
    });

    // Every change goes to redraw, which either rebuilds the form or just refreshes the loading
    // and password-visibility state.
    connect(m_state, &LoginPageState::changed, this, &LoginPage::redraw);
    connect(m_state, &LoginPageState::alertRequested, this, [this](const QString &message) {
        // The condition is the wrong field: the keyboard comes back to it
        // when the alert closes.
        if (message == LoginPageState::userTypeRequiredText() && m_conditionDropdown
            && m_conditionDropdown->isVisible())
            m_conditionDropdown->setFocus(Qt::OtherFocusReason);
        showAlertDialog(this, message, closeLoginTopRoute);
    });
    // The callbacks may run after the page and its state are gone, so they hold the state through
    // a QPointer and skip the call when it is null. The first callback closes the alert and, for
    // two-step, calls getData; the second resends the email.
    connect(m_state, &LoginPageState::emailNotVerifiedRequested, this, [this](bool twoStep) {
        QPointer<LoginPageState> state(m_state);
        showAlertDialogSend(
            this,
            [state, twoStep] {
                closeLoginTopRoute();
                if (twoStep && state)
                    state->getData();
            },
            [state] {
                if (state)
                    state->resendEmail1();
            });
    });
    connect(m_state, &LoginPageState::confirmationRequested, this, &LoginPage::showAlertDialogForConfirm);
    connect(m_state, &LoginPageState::loginMessageRequested, this, &LoginPage::showAlertDialog1);
    connect(m_state, &LoginPageState::resentMessageRequested, this, &LoginPage::showAlertDialog1Login);
    connect(m_state, &LoginPageState::pageRequested, this, &LoginPage::pushPage);
    connect(m_state, &LoginPageState::closeTopRouteRequested, this, [] { closeLoginTopRoute(); });
    // Dismisses only while the dialog still exists; m_forgotDialog goes null once the dialog is
    // deleted.
    connect(m_state, &LoginPageState::forgotDialogCloseRequested, this, [this] {
        if (m_forgotDialog)
            m_forgotDialog->dismiss(QStringLiteral("dialog"));
    });

    // Built last, once the validator, saver and connections are in place; the state's isLogin
    // picks which form.
    buildForm();
}

LoginPage::~LoginPage() = default;

Form *LoginPage::form() const
{
    return m_form;
}

TextFormField *LoginPage::loginUserField() const
{
    return m_loginUserField;
}

TextFormField *LoginPage::loginPasswordField() const
{
    return m_loginPasswordField;
}

PrimaryButton *LoginPage::loginButton() const
{
    return m_loginButton;
}

QPushButton *LoginPage::signupLink() const
{
    return m_signupLink;
}

QPushButton *LoginPage::forgotLink() const
{
    return m_forgotLink;
}

TextFormField *LoginPage::signupEmailField() const
{
    return m_signupEmailField;
}

TextFormField *LoginPage::signupUsernameField() const
{
    return m_signupUsernameField;
}

TextFormField *LoginPage::signupPasswordField() const
{
    return m_signupPasswordField;
}

TextFormField *LoginPage::signupConfirmField() const
{
    return m_signupConfirmField;
}

CustomDropdown *LoginPage::conditionDropdown() const
{
    return m_conditionDropdown;
}

PhoneNumberField *LoginPage::phoneField() const
{
    return m_phoneField;
}

PrimaryButton *LoginPage::signupButton() const
{
    return m_signupButton;
}

QPushButton *LoginPage::loginLink() const
{
    return m_loginLink;
}

DialogRoute *LoginPage::forgotDialog() const
{
    return m_forgotDialog;
}

DialogWithTextField *LoginPage::forgotContent() const
{
    return m_forgotContent;
}

// Each label's list index is passed to labelDropdownItem, and the chosen value is handed to
// setSelectedItem.
QStringList LoginPage::conditions()
{
    return {QStringLiteral("Respiratory"), QStringLiteral("General Wellness")};
}

// Drawn at 48 px and shown at 20 px by eyeButton. The outline is a lens made of two quadratic
// curves from (4,24) to (44,24), with a pupil of radius 6.5 at the centre.
QIcon LoginPage::eyeIcon(bool hidden)
{
    const int size = 48;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = WidgetStyle::primary();
    QPainterPath outline;
    outline.moveTo(4, 24);
    outline.quadTo(24, 2, 44, 24);
    outline.quadTo(24, 46, 4, 24);
    painter.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(24, 24), 6.5, 6.5);
    if (!hidden) {
        // Crossed out while the text is shown; a gap keeps the stroke legible.
        painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
        // The 7 px white stroke under the 3.5 px coloured one leaves (7 − 3.5) / 2 = 1.75 px of
        // white on each side of the slash.
        painter.drawLine(QPointF(9, 7), QPointF(39, 41));
        painter.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(9, 7), QPointF(39, 41));
    }
    // Painting is ended before the pixmap is wrapped in the icon.
    painter.end();
    return QIcon(picture);
}

// The icon, tooltip and accessible name are set once here from `hidden`; after each toggle, redraw
// brings them back in step with the state.
QToolButton *LoginPage::eyeButton(bool hidden, std::function<void()> onToggle)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(eyeIcon(hidden));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(28, 28);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(hidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
    button->setAccessibleName(hidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
    // It takes the focus by Tab only (a click leaves it in the field), so the
    // ring shows for the keyboard alone.
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; border-radius: 6px; }"
                                         "QToolButton:focus { border: 2px solid #444C85; }"));
    // The page is the context object, so the connection goes away with the page.
    connect(button, &QToolButton::clicked, this, [onToggle = std::move(onToggle)] { onToggle(); });
    return button;
}

// A flat text button in the primary colour, underlined on hover and on keyboard focus so the
// focused link is visible.
QPushButton *LoginPage::link(const QString &text, std::function<void()> onClick)
{
    auto *button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(WidgetStyle::inter(14));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: #444C85;"
                                         " padding: 4px 6px; }"
                                         "QPushButton:hover, QPushButton:focus { text-decoration: underline; }"));
    connect(button, &QPushButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
    return button;
}

// The icon sits at the top of its own column, pushed down by iconTop and held there by the
// stretch. The field is fixed to the common width and aligned to the top. An empty iconPath still
// reserves the 24×24 box, so the field stays in the same column as the others.
QWidget *LoginPage::fieldRow(const QString &iconPath, QWidget *field, int iconTop)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kIconGap);

    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("fieldIcon"));
    icon->setFixedSize(kLoginIconSize, kLoginIconSize);
    if (!iconPath.isEmpty())
        icon->setPixmap(scaledPicture(iconPath, icon->size(), devicePixelRatioF()));
    icon->setProperty("iconPath", iconPath);

    auto *iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, iconTop, 0, 0);
    iconColumn->addWidget(icon);
    iconColumn->addStretch(1);
    layout->addLayout(iconColumn);

    field->setFixedWidth(kLoginFieldWidth);
    layout->addWidget(field, 0, Qt::AlignTop);
    // A fixed row width keeps every centred row starting at the same x, whatever the field's own
    // hint.
    row->setFixedWidth(kLoginIconSize + kIconGap + kLoginFieldWidth);
    return row;
}

namespace {
// Where a 24-high icon sits to face the middle of a text field's box.
int iconTopFor(TextFormField *field)
{
    // The box is the line edit's parent, and its height is the larger of its minimum and its hint.
    // For example, a 40 px box gives 4 + (40 − 24) / 2 = 12; a box under 24 px gives 4.
    QWidget *box = field->lineEdit()->parentWidget();
    const int boxHeight = qMax(box->minimumHeight(), box->sizeHint().height());
    return 4 + qMax(0, (boxHeight - kLoginIconSize) / 2);
}
} // namespace

// The fields bind to controllers owned by the state, so their text is kept there, not in these
// widgets, which are replaced on each rebuild.
QWidget *LoginPage::buildLoginForm()
{
    auto *container = new QWidget;
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    TextFormFieldOptions userOptions;
    userOptions.onEditingComplete = &TextFormField::nextFocus;
    // Capped at 50 characters; finishing an edit moves the keyboard to the next field.
    m_loginUserField = textFormField(&m_state->loginUserController, QStringLiteral("Username or Email"), limitedTo(50),
                                     KeyboardType::EmailAddress, TextInputAction::Next,
                                     &LoginPageState::validateEmail, userOptions);
    m_loginUserField->setObjectName(QStringLiteral("loginUserField"));

    // Every callback holds the state through this QPointer, so a click after the state is gone
    // does nothing.
    QPointer<LoginPageState> state(m_state);
    m_loginEye = eyeButton(m_state->hideLoginPassword(), [state] {
        if (state)
            state->toggle();
    });
    m_loginEye->setObjectName(QStringLiteral("loginPasswordEye"));
    TextFormFieldOptions passwordOptions;
    // The initial visibility comes from the state; redraw updates it after each toggle.
    passwordOptions.obscureText = m_state->hideLoginPassword();
    passwordOptions.suffixIcon = m_loginEye;
    // Return in the password field submits the sign-in form, so the keyboard alone can sign in.
    passwordOptions.onFieldSubmitted1 = [state](const QString &) {
        if (state)
            state->submitLoginForm();
    };
    m_loginPasswordField = textFormField(&m_state->loginPasswordController, QStringLiteral("Password"), limitedTo(20),
                                         KeyboardType::VisiblePassword, TextInputAction::Done,
                                         &LoginPageState::validatePassword, passwordOptions);
    m_loginPasswordField->setObjectName(QStringLiteral("loginPasswordField"));

    // Starts in the state's current loading state; redraw switches it later.
    m_loginButton = getPrimaryButtonShowLoader(
        this, QStringLiteral("Login"),
        [state] {
            if (state)
                state->onLoginButtonClick();
        },
        m_state->isLoading());
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->button()->setCursor(Qt::PointingHandCursor);

    m_signupLink = link(QStringLiteral("I’m new! Sign up here"), [state] {
        if (state)
            state->showSignupForm();
    });
    m_signupLink->setObjectName(QStringLiteral("signupLink"));
    // Captures the page rather than the state, because the dialog is built and owned by the page.
    m_forgotLink = link(QStringLiteral("I forgot the password"), [this] { displayDialog(); });
    m_forgotLink->setObjectName(QStringLiteral("forgotLink"));

    column->addWidget(fieldRow(QStringLiteral(":/assets/images/account.png"), m_loginUserField,
                               iconTopFor(m_loginUserField)),
                      0, Qt::AlignHCenter);
    column->addWidget(fieldRow(QStringLiteral(":/assets/images/password.png"), m_loginPasswordField,
                               iconTopFor(m_loginPasswordField)),
                      0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(m_loginButton, 0, Qt::AlignHCenter);
    column->addWidget(m_signupLink, 0, Qt::AlignHCenter);
    column->addWidget(m_forgotLink, 0, Qt::AlignHCenter);
    return container;
}

// Every field uses Next, so Return moves the keyboard along. Only the phone field, the last one,
// signs up on Return.
QWidget *LoginPage::buildSignupForm()
{
    auto *container = new QWidget;
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QPointer<LoginPageState> state(m_state);

    TextFormFieldOptions next;
    next.onEditingComplete = &TextFormField::nextFocus;

    m_signupEmailField = textFormField(&m_state->signupEmailController, QStringLiteral("Email"), limitedTo(50),
                                       KeyboardType::EmailAddress, TextInputAction::Next,
                                       &LoginPageState::validateEmail, next);
    m_signupEmailField->setObjectName(QStringLiteral("signupEmailField"));

    m_signupUsernameField = textFormField(&m_state->signupUsernameController, QStringLiteral("Username"),
                                          limitedTo(20), KeyboardType::EmailAddress, TextInputAction::Next,
                                          &LoginPageState::validateUsername, next);
    m_signupUsernameField->setObjectName(QStringLiteral("signupUsernameField"));

    m_signupEye = eyeButton(m_state->hideSignupPassword(), [state] {
        if (state)
            state->toggleSign();
    });
    m_signupEye->setObjectName(QStringLiteral("signupPasswordEye"));
    TextFormFieldOptions passwordOptions = next;
    passwordOptions.obscureText = m_state->hideSignupPassword();
    passwordOptions.suffixIcon = m_signupEye;
    m_signupPasswordField = textFormField(&m_state->signupPasswordController, QStringLiteral("Password"),
                                          limitedTo(20), KeyboardType::VisiblePassword, TextInputAction::Next,
                                          &LoginPageState::validatePassword, passwordOptions);
    m_signupPasswordField->setObjectName(QStringLiteral("signupPasswordField"));

    m_confirmEye = eyeButton(m_state->hideConfirmPassword(), [state] {
        if (state)
            state->toggleConfirm();
    });
    m_confirmEye->setObjectName(QStringLiteral("confirmPasswordEye"));
    TextFormFieldOptions confirmOptions = next;
    confirmOptions.obscureText = m_state->hideConfirmPassword();
    confirmOptions.suffixIcon = m_confirmEye;
    // A lambda rather than a static function, because the check needs the state instance. With the
    // state gone it gives no message, so the field passes.
    m_signupConfirmField = textFormField(
        &m_state->signupConfirmController, QStringLiteral("Confirm Password"), limitedTo(20),
        KeyboardType::VisiblePassword, TextInputAction::Next,
        [state](const QString &text) -> std::optional<QString> {
            return state ? state->validateConfirmPassword(text) : std::nullopt;
        },
        confirmOptions);
    m_signupConfirmField->setObjectName(QStringLiteral("signupConfirmField"));

    QList<DropdownItem> items;
    const QStringList labels = conditions();
    for (int i = 0; i < labels.size(); ++i)
        items.append(labelDropdownItem(i, labels.at(i)));
    DropdownButtonStyle buttonStyle;
    buttonStyle.width = kLoginFieldWidth;
    // A height of 34 matches the offset (34 − 24) / 2 = 5 used below to centre the icon beside the
    // dropdown.
    buttonStyle.height = 34;
    m_conditionDropdown = new CustomDropdown(
        QStringLiteral("I’m managing…"),
        [state](const QVariant &value, int) {
            if (state)
                state->setSelectedItem(value.toInt());
        },
        items, DropdownStyle::standard(7), buttonStyle, DropdownIcon{});
    m_conditionDropdown->setObjectName(QStringLiteral("conditionDropdown"));

    // Starts from the state's initial number and writes through the state's phone controller.
    m_phoneField = new PhoneNumberField(&m_state->phoneController, m_state->initialNumber());
    m_phoneField->setObjectName(QStringLiteral("phoneField"));
    m_phoneField->setValidator(&LoginPageState::validatePhoneNumber);
    // Logs each change and stores the number's ISO code as the state's dial code.
    connect(m_phoneField, &PhoneNumberField::inputChanged, this, [state](const PhoneNumber &number) {
        qCDebug(lcContent).noquote() << number.phoneNumber;
        if (state)
            state->setDialCode(number.isoCode);
    });
    connect(m_phoneField, &PhoneNumberField::inputValidated, this, [](bool valid) { qCDebug(lcDebugConsole) << valid; });
    // The last field: Return signs up, as the button does.
    connect(m_phoneField->lineEdit(), &QLineEdit::returnPressed, this, [state] {
        if (state)
            state->onSignupButtonClick();
    });
    m_phoneField->setOnSavedNumber(
        [](const PhoneNumber &number) { qCDebug(lcProfileData).noquote() << "On Saved: " + number.toString(); });

    m_signupButton = getPrimaryButtonShowLoader(
        this, QStringLiteral("Sign up"),
        [state] {
            if (state)
                state->onSignupButtonClick();
        },
        m_state->isLoading());
    m_signupButton->setObjectName(QStringLiteral("signupButton"));
    m_signupButton->button()->setCursor(Qt::PointingHandCursor);

    m_loginLink = link(QStringLiteral("I have an account! Login here"), [state] {
        if (state)
            state->showLoginForm();
    });
    m_loginLink->setObjectName(QStringLiteral("loginLink"));

    column->addWidget(fieldRow(QStringLiteral(":/assets/images/email.png"), m_signupEmailField,
                               iconTopFor(m_signupEmailField)),
                      0, Qt::AlignHCenter);
    column->addWidget(fieldRow(QStringLiteral(":/assets/images/account.png"), m_signupUsernameField,
                               iconTopFor(m_signupUsernameField)),
                      0, Qt::AlignHCenter);
    column->addWidget(fieldRow(QStringLiteral(":/assets/images/password.png"), m_signupPasswordField,
                               iconTopFor(m_signupPasswordField)),
                      0, Qt::AlignHCenter);
    column->addWidget(fieldRow(QStringLiteral(":/assets/images/password.png"), m_signupConfirmField,
                               iconTopFor(m_signupConfirmField)),
                      0, Qt::AlignHCenter);
    column->addSpacing(4);
    // (34 − 24) / 2 = 5 px puts the 24 px icon level with the middle of the 34 px dropdown button.
    column->addWidget(fieldRow(QStringLiteral(":/assets/images/condition.png"), m_conditionDropdown,
                               (34 - kLoginIconSize) / 2),
                      0, Qt::AlignHCenter);
    column->addSpacing(4);
    // In the fields' column (no icon of its own), so that its box lines up
    // with theirs on both sides.
    column->addWidget(fieldRow(QString(), m_phoneField, 0), 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(m_signupButton, 0, Qt::AlignHCenter);
    column->addWidget(m_loginLink, 0, Qt::AlignHCenter);
    return container;
}

// Replaces the form in the column with a new one for the state's current mode. The old form leaves
// the layout at once but is only deleted later, so until then the QPointers of the form not
// rebuilt still point at its widgets.
void LoginPage::buildForm()
{
    if (m_form) {
        // The old form may be the sender of the click that switched: let it
        // finish before it goes.
        m_form->hide();
        m_column->removeWidget(m_form);
        m_form->deleteLater();
    }
    auto *form = new Form(m_content);
    form->setObjectName(m_state->isLogin() ? QStringLiteral("loginForm") : QStringLiteral("signupForm"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    // Recorded before namePanel and the builder run, since both read it; redraw compares it with
    // the state to detect a switch.
    m_builtLogin = m_state->isLogin();
    namePanel();
    layout->addWidget(m_builtLogin ? buildLoginForm() : buildSignupForm());
    m_form = form;
    // Index 3 follows the first stretch, the logo and the 16 px spacing, so the form sits between
    // the logo and the closing stretch.
    m_column->insertWidget(3, form, 0, Qt::AlignHCenter);
    form->show();
    focusFirstField();
}

// If the keyboard is already somewhere in the page, it stays there. With no focus widget at all,
// isAncestorOf is false, so the first field takes it.
void LoginPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Typing starts in the form at once, without a click first.
    if (!isAncestorOf(QApplication::focusWidget()))
        focusFirstField();
}

// Does nothing while a modal overlay covers the page, so the dialog keeps the keyboard. Otherwise
// the field is picked from the form that was built, not from the state.
void LoginPage::focusFirstField()
{
    if (WindowOverlay::modalShownOver(this))
        return; // a dialog has the keyboard
    TextFormField *first = m_builtLogin ? m_loginUserField.data() : m_signupEmailField.data();
    if (first && first->lineEdit())
        first->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// While the forgot-password dialog is open, the panel takes the dialog's heading as its name. The
// name is set only when it differs from the current one.
void LoginPage::namePanel()
{
    QString name = m_builtLogin ? QStringLiteral("Sign in") : QStringLiteral("Sign up");
    if (m_forgotDialog && m_forgotContent)
        name = m_forgotContent->heading()->text();
    if (m_scroll->accessibleName() != name)
        m_scroll->setAccessibleName(name);
}

// Fields are checked in form order, and only the first field with an error is handled. If that
// field has no QLineEdit, as with the dropdown, the loop still stops and the focus stays where it
// was.
void LoginPage::focusFirstWrongField()
{
    for (FormField *field : m_form->fields()) {
        if (!field->hasError())
            continue;
        if (auto *input = field->findChild<QLineEdit *>()) {
            input->setFocus(Qt::OtherFocusReason);
            m_scroll->ensureWidgetVisible(input);
        }
        return;
    }
}

// A mode switch rebuilds everything from the state, so no other update is needed in that case.
void LoginPage::redraw()
{
    if (m_builtLogin != m_state->isLogin()) {
        buildForm();
        return;
    }
    // Both buttons are updated, since either may exist; null pointers are skipped.
    const bool loading = m_state->isLoading();
    if (m_loginButton)
        m_loginButton->setLoading(loading);
    if (m_signupButton)
        m_signupButton->setLoading(loading);
    // setObscureText runs only when the value differs. The icon and the texts are always
    // refreshed.
    const auto showHidden = [](TextFormField *field, QToolButton *eye, bool hidden) {
        if (field && field->obscureText() != hidden)
            field->setObscureText(hidden);
        if (eye) {
            eye->setIcon(eyeIcon(hidden));
            eye->setToolTip(hidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
            eye->setAccessibleName(hidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
        }
    };
    showHidden(m_loginPasswordField, m_loginEye, m_state->hideLoginPassword());
    showHidden(m_signupPasswordField, m_signupEye, m_state->hideSignupPassword());
    showHidden(m_signupConfirmField, m_confirmEye, m_state->hideConfirmPassword());
}

namespace {
// A single function-local static, created on first use and shared by every LoginPage.
LoginPage::PageMaker &loginPageMaker()
{
    static LoginPage::PageMaker maker;
    return maker;
}
} // namespace

// An empty function switches back to the real pages, since makePage tests the maker before using
// it.
void LoginPage::setPageMaker(PageMaker maker)
{
    loginPageMaker() = std::move(maker);
}

// A set maker handles every route, including returning null. Without one, routes not listed give
// null, and pushPage then pushes nothing.
QWidget *LoginPage::makePage(SignInRoute page)
{
    if (loginPageMaker())
        return loginPageMaker()(page);
    switch (page) {
    case SignInRoute::ChatDoctorPage:
        AppFonts::installEmoji(); // the chat shows people's texts
        return new ChatDoctorPage;
    case SignInRoute::EditProfilePage:
        return new EditProfilePage;
    case SignInRoute::HomePage:
        return new HomePage;
    default:
        return nullptr;
    }
}

void LoginPage::pushPage(SignInRoute page)
{
    Navigator *navigator = Navigator::root();
    if (!navigator) {
        qWarning() << "No navigator to open the next page";
        return;
    }
    // Every page goes on top of this one, which stays beneath it; the
    // navigator shows pages at once, without a transition (as the home
    // screen wants).
    if (QWidget *next = makePage(page))
        navigator->push(next);
}

// A fixed 500×100 text area above a right-aligned row of two buttons. Both buttons close the
// dialog first and then call the state. RESEND carries the email it was opened for.
DialogRoute *LoginPage::showAlertDialogForConfirm(const QString &email)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("confirmDialog"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *area = new QWidget(body);
    area->setFixedSize(500, 100);
    auto *texts = new QVBoxLayout(area);
    texts->setContentsMargins(16, 12, 16, 8);
    texts->setSpacing(8);
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::WindowText, WidgetStyle::bodyText());
    auto *heading = new QLabel(QStringLiteral("CHECK YOUR INBOX"), area);
    heading->setObjectName(QStringLiteral("confirmHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(WidgetStyle::inter(20, QFont::Bold));
    heading->setPalette(textPalette);
    auto *message = new QLabel(QStringLiteral("One more step! We have just sent you a confirmation email."), area);
    message->setObjectName(QStringLiteral("confirmMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setFont(WidgetStyle::inter(14));
    message->setPalette(textPalette);
    texts->addStretch(1);
    texts->addWidget(heading);
    texts->addWidget(message);
    texts->addStretch(1);
    column->addWidget(area, 0, Qt::AlignHCenter);

    QPointer<LoginPageState> state(m_state);
    auto makeButton = [body](const QString &label, const QString &name, std::function<void()> onPressed) {
        auto *button = new ElevatedButton(label, std::move(onPressed), body);
        button->setObjectName(name);
        button->setBackground(WidgetStyle::primary());
        button->setFilledWhenDisabled(true);
        button->setFixedSize(100, 36);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    auto *resend = makeButton(QStringLiteral("RESEND"), QStringLiteral("confirmResend"), [state, email] {
        closeLoginTopRoute();
        if (state)
            state->resendEmail(email);
    });
    auto *ok = makeButton(QStringLiteral("OK"), QStringLiteral("confirmOk"), [state] {
        closeLoginTopRoute();
        if (state)
            state->returnToLogin();
    });
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 4, 12, 12);
    actions->setSpacing(8);
    actions->addStretch(1);
    actions->addWidget(resend);
    actions->addWidget(ok);
    column->addLayout(actions);

    // Like an alert: only its buttons close it; Escape and Return are "OK".
    auto *route = new OverlayDialog(body, QSize(540, 0));
    route->setObjectName(QStringLiteral("confirmDialogRoute"));
    route->setAccessibleName(heading->text());
    route->setAccessibleDescription(message->text());
    // Escape and Return press OK through a QPointer, so they do nothing once the button is gone.
    QPointer<ElevatedButton> okButton = ok;
    const auto pressOk = [okButton] {
        if (okButton)
            okButton->click();
    };
    route->setEscapeAction(pressOk);
    route->setReturnAction(pressOk);
    route->open(this);
    ok->setFocus(Qt::OtherFocusReason);
    return route;
}

// Each call builds new content bound to the state. m_forgotDialog is set before namePanel runs, so
// the panel takes the dialog's heading at once.
DialogRoute *LoginPage::displayDialog()
{
    m_forgotContent = new DialogWithTextField(m_state);
    // Closed by a tap outside it or Escape.
    auto *route = new OverlayDialog(m_forgotContent, QSize(600, 300));
    route->setObjectName(QStringLiteral("forgotDialogRoute"));
    route->setAccessibleName(m_forgotContent->heading()->text());
    route->setCloseOnTapOutside(true);
    m_forgotDialog = route;
    // Once it goes, the panel is named for the page again. The pointer is
    // cleared before it is read: the dialog is no longer a DialogRoute while
    // it tells that it is destroyed.
    connect(route, &QObject::destroyed, this, [this] {
        m_forgotDialog = nullptr;
        namePanel();
    });
    namePanel();
    route->open(this);
    // The email field gets the keyboard after open, so typing goes straight into the dialog.
    m_forgotContent->emailField()->setFocus(Qt::OtherFocusReason);
    return route;
}

// OK closes the alert and then sends the state back to the sign-in form, if the state still
// exists.
DialogRoute *LoginPage::showAlertDialog1(const QString &message)
{
    QPointer<LoginPageState> state(m_state);
    return showAlertDialog(this, message, [state] {
        closeLoginTopRoute();
        if (state)
            state->returnToLogin();
    });
}

DialogRoute *LoginPage::showAlertDialog1Login()
{
    return showAlertDialog(this, QStringLiteral("Confirmation email has been resent!"), closeLoginTopRoute);
}
