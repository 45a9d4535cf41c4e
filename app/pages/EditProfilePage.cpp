/*
 * Builds the profile form as a widget over an EditProfilePageState it owns. Each text field is
 * bound to one of the state's controllers, and the state's changed signal drives redraw, which
 * mirrors the Save and Verify busy flags, rebuilds the stage dropdown, renews the tab chain, syncs
 * the phone country once after loading and repaints the picture. The state's other signals show an
 * alert, open or close the SMS Code dialog, or push the home page on the root navigator. Callbacks
 * that can outlive a widget reach the state through a QPointer and do nothing once it is gone.
 */
#include "pages/EditProfilePage.h"

#include "global/ProfileLog.h"
#include "pages/EditProfilePageState.h"
#include "pages/communitydesktop/profile/GradeDropdown.h"
#include "pages/login/LoginPage.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AlertDialogs.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/ElevatedButton.h"
#include "widgets/FormRow.h"
#include "widgets/Navigator.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PageScrollArea.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PrimaryButton.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/StyledLabel.h"
#include "widgets/TabOrder.h"
#include "widgets/TextFormField.h"
#include "widgets/WidgetStyle.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Width of the label column in each form row; it is also the left margin of the picture row and
// the Save row, so the picture and Save line up with the fields.
constexpr int kEditProfileLabelWidth = 200;
// Fixed width of every text field and of the phone field.
constexpr int kEditProfileFieldWidth = 460;

void closeEditProfileRoute()
{
    Navigator::popRoot(QStringLiteral("dialog"));
}

// One maxLines value picks both the keyboard and the Return action: Name passes 1 and gets plain
// text with Next, while Summary passes 3 and gets a multiline editor where Return inserts a
// newline.
TextFormField *field(TextEditingController *controller, const QString &hint, int maxLines)
{
    TextFormFieldOptions options;
    options.maxLines = maxLines;
    auto *field = textFormField(controller, hint, {}, maxLines > 1 ? KeyboardType::Multiline : KeyboardType::Text,
                                maxLines > 1 ? TextInputAction::Newline : TextInputAction::Next, {}, options);
    field->setFixedWidth(kEditProfileFieldWidth);
    return field;
}

} // namespace

// The state is parented to the page, so it is deleted with it, and it uses the default Firebase
// Authentication.
EditProfilePage::EditProfilePage(QWidget *parent)
    : QWidget(parent)
    , m_state(new EditProfilePageState(AuthService::defaultAuth(), this))
{
    setObjectName(QStringLiteral("EditProfilePage"));
    setAccessibleName(title());
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(0xFFF4F5FA));
    setPalette(background);

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("editProfileForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(60, 36, 60, 36);
    column->setSpacing(14);
    QLabel *heading = styledLabel(title(), 26, QFont::Bold);
    heading->setObjectName(QStringLiteral("editProfileTitle"));
    column->addWidget(heading);
    column->addSpacing(10);

    m_name = field(&m_state->nameController, QStringLiteral("Name"), 1);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_summary = field(&m_state->summaryController, QStringLiteral("Summary"), 3);
    m_summary->setObjectName(QStringLiteral("summaryField"));
    m_symptoms = field(&m_state->symptomsController, QStringLiteral("Types of Symptoms"), 3);
    m_symptoms->setObjectName(QStringLiteral("symptomsField"));
    m_treatments = field(&m_state->treatmentsController, QStringLiteral("Types of Treatments"), 3);
    m_treatments->setObjectName(QStringLiteral("treatmentsField"));
    m_story = field(&m_state->storyController, QStringLiteral("Story"), 3);
    m_story->setObjectName(QStringLiteral("storyField"));
    column->addWidget(formRow(QStringLiteral("Name"), m_name, kEditProfileLabelWidth));
    column->addWidget(formRow(QStringLiteral("Summary"), m_summary, kEditProfileLabelWidth));
    column->addWidget(formRow(QStringLiteral("Types of Symptoms"), m_symptoms, kEditProfileLabelWidth));
    column->addWidget(formRow(QStringLiteral("Types of Treatments"), m_treatments, kEditProfileLabelWidth));
    column->addWidget(formRow(QStringLiteral("Story"), m_story, kEditProfileLabelWidth));

    auto *stageBox = new QWidget;
    m_stageSlot = new QVBoxLayout(stageBox);
    m_stageSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(formRow(QStringLiteral("Stage"), stageBox, kEditProfileLabelWidth));
    // m_stage is still null here, so this first call always builds the dropdown, with whatever
    // stage hint the state holds before any load.
    buildStage();

    m_phone = new PhoneNumberField(&m_state->phoneController, m_state->number());
    m_phone->setObjectName(QStringLiteral("phoneField"));
    m_phone->setFixedWidth(kEditProfileFieldWidth);
    // A saved number is only written to the profile log.
    m_phone->setOnSavedNumber(
        [](const PhoneNumber &number) { qCDebug(lcProfileData).noquote() << "On Saved: " + number.toString(); });
    // The state is a child of the page, but phone reports reach it through a QPointer, so a report
    // that arrives after its deletion is ignored.
    QPointer<EditProfilePageState> state(m_state);
    connect(m_phone, &PhoneNumberField::inputChanged, this, [state](const PhoneNumber &number) {
        if (state)
            state->phoneChanged(number);
    });
    column->addWidget(formRow(QStringLiteral("Phone Number"), m_phone, kEditProfileLabelWidth));

    m_picture = new ProfileAvatar(120);
    m_picture->setObjectName(QStringLiteral("editProfilePicture"));
    m_upload = new ElevatedButton(QStringLiteral("Upload Photo"), [this] { m_state->pickFiles(this); });
    m_upload->setObjectName(QStringLiteral("uploadPhotoButton"));
    m_upload->setBackground(WidgetStyle::primary());
    m_upload->setPadding(QMargins(18, 10, 18, 10));
    auto *pictureRow = new QWidget;
    auto *pictureLayout = new QHBoxLayout(pictureRow);
    pictureLayout->setContentsMargins(kEditProfileLabelWidth, 8, 0, 0);
    pictureLayout->setSpacing(24);
    pictureLayout->addWidget(m_picture);
    pictureLayout->addWidget(m_upload, 0, Qt::AlignVCenter);
    pictureLayout->addStretch(1);
    column->addWidget(pictureRow);

    // Save starts idle; redraw then mirrors isLoading onto it.
    m_save = getPrimaryButtonShowLoader(this, QStringLiteral("Save"), [this] { m_state->onLoginButtonClick(); },
                                        false);
    m_save->setObjectName(QStringLiteral("saveButton"));
    auto *saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(kEditProfileLabelWidth, 0, 0, 0);
    saveRow->addWidget(m_save);
    saveRow->addStretch(1);
    column->addLayout(saveRow);
    column->addStretch(1);

    m_scroll = new PageScrollArea(form, this);
    AccessibleWidgets::setRole(m_scroll, QAccessible::Pane, QStringLiteral("Profile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    connect(m_state, &EditProfilePageState::changed, this, &EditProfilePage::redraw);
    // Dismissing any alert from the state also pops the root navigator's route named dialog.
    connect(m_state, &EditProfilePageState::alertRequested, this,
            [this](const QString &message) { showAlertDialog(this, message, closeEditProfileRoute); });
    connect(m_state, &EditProfilePageState::smsCodeRequested, this, &EditProfilePage::openSmsDialog);
    connect(m_state, &EditProfilePageState::smsDialogCloseRequested, this, &EditProfilePage::closeSmsDialog);
    connect(m_state, &EditProfilePageState::homeRequested, this, [] {
        if (Navigator *navigator = Navigator::root()) {
            if (QWidget *home = LoginPage::makePage(SignInRoute::HomePage))
                navigator->push(home);
        }
    });

    // The load starts only after every connection is made, and redraw paints the form once before
    // any answer arrives.
    m_state->getuserDetails();
    redraw();
}

void EditProfilePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus goes to Name on the first show only; the zero-delay timer defers it until the show has
    // finished, and with m_name as its context the call is dropped if the field is gone.
    if (!m_focused) {
        m_focused = true;
        QTimer::singleShot(0, m_name, [this] { m_name->editor()->setFocus(Qt::OtherFocusReason); });
    }
}

void EditProfilePage::buildStage()
{
    // The face shows the stage name until a grade is chosen.
    const QString hint = m_state->stagename();
    // The dropdown is rebuilt only when none exists yet, or when the hint changed and no grade is
    // chosen: if a load turns an empty hint into a stage name while selectedItem is still 0, a new
    // dropdown is built, whereas a nonzero choice keeps the old one.
    if (m_stage && hint == m_stageHint)
        return;
    if (m_stage && m_state->selectedItem() != 0)
        return; // a chosen grade stays on the face
    m_stageHint = hint;
    if (m_stage) {
        m_stageSlot->removeWidget(m_stage);
        // The replaced dropdown leaves the layout at once, but its deletion is deferred to the
        // event loop.
        m_stage->deleteLater();
    }
    QPointer<EditProfilePageState> state(m_state);
    m_stage = gradeDropdown(hint, [state](int value) {
        if (state)
            state->setSelectedItem(value);
    });
    m_stage->setObjectName(QStringLiteral("stageDropdown"));
    m_stage->setAccessibleName(QStringLiteral("Stage"));
    m_stageSlot->addWidget(m_stage, 0, Qt::AlignLeft);
}

void EditProfilePage::redraw()
{
    m_save->setLoading(m_state->isLoading());
    // m_verify is null until the SMS dialog has been opened, and again after its button is
    // destroyed.
    if (m_verify)
        m_verify->setLoading(m_state->isVerifying());
    // The tab chain below names the stage's container rather than the dropdown, because buildStage
    // may have just replaced the dropdown.
    buildStage();
    // The stage built again goes back between "Story" and the phone number.
    chainTabOrder({m_name, m_summary, m_symptoms, m_treatments, m_story, m_stageSlot->parentWidget(), m_phone,
                   m_upload, m_save});
    // The country is taken from the loaded profile only once; later redraws leave a country the
    // user picked alone, and the typed text is kept.
    if (m_state->isLoaded() && !m_countrySynced) {
        m_countrySynced = true;
        m_phone->setCountryKeepingText(m_state->number().isoCode);
    }
    // An empty path is passed when no file was picked.
    m_picture->showFormPicture(m_state->photoUrl(), m_state->pickedImage().value_or(QString()));
}

void EditProfilePage::openSmsDialog()
{
    // A dialog that is still open is closed first, so a second code request replaces it instead of
    // stacking a second one.
    closeSmsDialog();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("smsCodeDialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(16);
    QLabel *heading = styledLabel(QStringLiteral("SMS Code"), 20, QFont::Bold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    m_smsField = new QLineEdit;
    m_smsField->setObjectName(QStringLiteral("smsCodeField"));
    m_smsField->setAlignment(Qt::AlignCenter);
    m_smsField->setFont(WidgetStyle::inter(20));
    m_smsField->setFixedWidth(220);
    m_smsField->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid #C9CDE3; border-radius: 7px; padding: 6px; color: #444C85; }"));
    QPointer<EditProfilePageState> state(m_state);
    // Only user edits are copied into the state's code controller, which phoneAuth clears before
    // it asks for the dialog.
    connect(m_smsField, &QLineEdit::textEdited, content, [state](const QString &text) {
        if (state)
            state->smsCodeController.setText(text);
    });
    layout->addWidget(m_smsField, 0, Qt::AlignHCenter);
    // Verify opens busy when a confirmation is already running, and does nothing once the state is
    // gone.
    m_verify = getPrimaryButtonShowLoader(content, QStringLiteral("Verify"), [state] {
        if (state)
            state->verify();
    }, m_state->isVerifying());
    m_verify->setObjectName(QStringLiteral("verifyButton"));
    m_cancel = new ElevatedButton(QStringLiteral("Cancel"), [state] {
        if (state)
            state->cancel();
    });
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // The program's own colour, as "Verify": a pale fill with white text
    // reads as a disabled button.
    m_cancel->setBackground(WidgetStyle::primary());
    m_cancel->setPadding(QMargins(22, 10, 22, 10));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_verify, 0, Qt::AlignVCenter);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancel, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto *dialog = new OverlayDialog(content, QSize(380, 0));
    // Escape acts like Cancel: the code and the pending confirmation are forgotten, and the dialog
    // is asked to close.
    dialog->setEscapeAction([state] {
        if (state)
            state->cancel();
    });
    // Return in the code field presses "Verify" (which ignores it while
    // the code is being checked).
    dialog->setReturnAction([verify = QPointer<PrimaryButton>(m_verify)] {
        if (verify)
            verify->button()->click();
    });
    m_smsDialog = dialog;
    m_smsDialog->open(this);
    m_smsField->setFocus(Qt::OtherFocusReason);
}

ElevatedButton *EditProfilePage::verifyButton() const
{
    return m_verify ? m_verify->button() : nullptr;
}

void EditProfilePage::closeSmsDialog()
{
    // There is nothing to close when no dialog was opened or when it has already been destroyed.
    if (!m_smsDialog)
        return;
    Navigator *navigator = Navigator::root();
    // A dialog pushed as a route of the root navigator is removed through the navigator; otherwise
    // it is dismissed directly.
    if (navigator && navigator->routes().contains(m_smsDialog.data()))
        navigator->removeRoute(m_smsDialog.data(), QStringLiteral("dialog"));
    else
        m_smsDialog->dismiss();
    m_smsDialog = nullptr;
}
