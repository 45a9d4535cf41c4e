#pragma once

// What the two-step edit-profile page knows and does, without a widget: the
// raw profile form (the symptom and treatment texts as stored), the picture,
// the save, and the phone step that confirms the number by SMS through
// Firebase Authentication.
//
// The number confirmed is the one the form holds when it is saved: the
// profile's own number as loaded, or the one typed in its place. A save
// without any number asks for one ("Please Enter New Mobile Number"). Each
// successful save starts a new phone step (sign-out, then a code sent to the
// number); only a confirmed code ends two-step sign-in: it clears the
// pending mark that sign-in set, and the home screen opens.

#include "pages/ProfileFormState.h"
#include "widgets/AuthService.h"
#include "widgets/PhoneNumber.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

class EditProfilePageState : public ProfileFormState
{
    Q_OBJECT
public:
    // `auth` is the Firebase Authentication to use (the default app's by default).
    explicit EditProfilePageState(std::shared_ptr<FirebaseAuthPlugin> auth = AuthService::defaultAuth(),
                                  QObject *parent = nullptr);
    ~EditProfilePageState() override;

    TextEditingController nameController;
    TextEditingController summaryController;
    TextEditingController symptomsController;
    TextEditingController treatmentsController;
    TextEditingController storyController;
    TextEditingController phoneController;

    // The picked picture file, if any.
    const std::optional<QString> &pickedImage() const { return m_pickedImage; }
    const QString &fullPhoneNumber() const { return m_fullPhoneNumber; }

    // The phone field's report of a change (typing or another country).
    void phoneChanged(const PhoneNumber &number);

    // Loads the profile into the form; a refused or failed load changes nothing.
    QCoro::Task<> getuserDetails();
    // Save: the picture first when one was picked, then the profile; a
    // successful save starts the phone step. Busy (isLoading) until the
    // "SMS Code" dialog is requested or the save or the step has failed; a
    // failed save says why.
    QCoro::Task<> onLoginButtonClick();
    // "Upload Photo": a file dialog over `parent`; a chosen file replaces the
    // picture shown and is uploaded by the next save.
    QCoro::Task<> pickFiles(QWidget *parent);

    // The phone step: sign-out, then a code sent to the number confirmed.
    QCoro::Task<> phoneAuth();
    // Whether a sent code waits for its confirmation (the "SMS Code" dialog).
    bool hasPendingConfirmation() const { return m_verificationId.has_value(); }
    // The "SMS Code" dialog's field.
    TextEditingController smsCodeController;
    // "Verify": confirms the typed code (nothing without one, nothing while
    // the code before is being confirmed); on success the two-step mark goes
    // and the home screen opens, on failure the dialog stays with the error
    // shown.
    QCoro::Task<> verify();
    bool isVerifying() const { return m_gate.isBusy(verifyRequest); }
    // "Cancel": forgets the code and the pending confirmation.
    void cancel();

    static QString mobileNumberMissingText() { return QStringLiteral("Please Enter New Mobile Number"); }

signals:
    // Show the "SMS Code" dialog.
    void smsCodeRequested();
    // Close the "SMS Code" dialog.
    void smsDialogCloseRequested();
    // The code is confirmed: open the home screen.
    void homeRequested();

private:
    QCoro::Task<bool> save() override;

    static inline const QString verifyRequest = QStringLiteral("verify");

    std::shared_ptr<FirebaseAuthPlugin> m_auth;
    AuthService m_authService;
    std::optional<QString> m_pickedImage;
    QString m_fullPhoneNumber;
    // The pending confirmation of the running phone step, and its number.
    std::optional<QString> m_verificationId;
    quint64 m_phoneSteps = 0;
};
