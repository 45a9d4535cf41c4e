/*
 * Runs the edit-profile form's load, save and SMS confirmation. getuserDetails fills the
 * controllers from the stored user's profile and takes that profile's number as the one to
 * confirm. onLoginButtonClick checks that a number exists, then holds the save ticket across both
 * save and phoneAuth. save uploads a picked picture only when no photo name is held, then sends
 * the trimmed texts; phoneAuth signs out and requests a code; verify confirms that code, clears
 * the two-step mark and asks for the home screen. After each await, AliveGuard stops the work if
 * the state was destroyed in the meantime.
 */
#include "pages/EditProfilePageState.h"

#include "global/AliveGuard.h"
#include "global/DebugConsole.h"
#include "global/LocalStorageService.h"
#include "networking/Attempt.h"
#include "networking/RefusedAnswer.h"
#include "widgets/CountryList.h"
#include "widgets/PhoneNumberModel.h"

#include <QDebug>

namespace {

void logException(const QString &message)
{
    qWarning().noquote() << message;
}

// The full international number of a text in a country's plan.
QString internationalNumber(const QString &text, const QString &isoCode)
{
    // An iso code that the country list does not know yields an empty number, which a later Save
    // reports as a missing mobile number.
    const auto country = CountryList::find(isoCode);
    return country ? PhoneNumberModel::internationalNumber(text, *country) : QString();
}

} // namespace

// m_auth is declared before m_authService, so it copies auth before the service receives the moved
// pointer.
EditProfilePageState::EditProfilePageState(std::shared_ptr<FirebaseAuthPlugin> auth, QObject *parent)
    : ProfileFormState(parent)
    , m_auth(auth)
    , m_authService(std::move(auth))
{
}

EditProfilePageState::~EditProfilePageState() = default;

void EditProfilePageState::phoneChanged(const PhoneNumber &number)
{
    // Both values follow every change the phone field reports, replacing the loaded number.
    m_countryCode = number.isoCode;
    m_fullPhoneNumber = number.phoneNumber;
}

QCoro::Task<> EditProfilePageState::getuserDetails()
{
    AliveGuard alive(this);
    const std::optional<QString> userId = co_await LocalStorageService::getUserId();
    // Without a stored user id nothing loads, and the form stays unloaded.
    if (!userId || !alive)
        co_return;
    const auto answer = co_await Attempt<ResponseGetUser>::answered("The profile could not be loaded:",
                                                                    loginRepository().getuser(userId));
    // A failed or refused answer, or one without a profile, leaves the form as it was.
    if (!alive || !answer || !answer->userprofile)
        co_return;
    const Userprofile &profile = *answer->userprofile;
    nameController.setText(profile.name.value_or(QString()));
    symptomsController.setText(profile.types_of_symptoms.value_or(QString()));
    treatmentsController.setText(profile.types_of_treatments.value_or(QString()));
    storyController.setText(profile.story.value_or(QString()));
    summaryController.setText(profile.summary.value_or(QString()));
    // A profile without a picture name has none: an empty name.
    m_photoUrl = profile.photo_url.value_or(QString());
    phoneController.setText(profile.mobileNo.value_or(QString()));
    // A profile with no country code is read as GB.
    const QString country = profile.mobileCountryCode.value_or(QStringLiteral("GB"));
    m_numberCountry = country;
    m_stagename = profile.stage_name.value_or(QString());
    // The profile's number counts as entered: it is the one confirmed unless
    // another is typed.
    m_countryCode = country.toUpper();
    m_fullPhoneNumber = internationalNumber(phoneController.text(), m_countryCode);
    m_loaded = true;
    emit changed();
}

QCoro::Task<> EditProfilePageState::onLoginButtonClick()
{
    // A press while Save is busy does nothing.
    if (isLoading())
        co_return;
    if (m_fullPhoneNumber.isEmpty() || m_countryCode.isEmpty()) {
        emit alertRequested(mobileNumberMissingText());
        co_return;
    }
    // One press, one step: Save stays busy from the save until the code
    // dialog shows or the step has failed. A second press meanwhile would
    // save again and ask for a second code, which makes the first one void.
    RequestGate::Ticket ticket = m_gate.enter(saveRequest);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    // phoneAuth runs only after an accepted save and still inside the ticket, so Save stays busy
    // until a code is requested or the step fails.
    const bool saved = co_await save();
    if (saved && alive)
        co_await phoneAuth();
}

QCoro::Task<bool> EditProfilePageState::save()
{
    AliveGuard alive(this);
    applyGrade();
    try {
        QString photo;
        // A held photo name is sent as it stands; only when there is none is the picked file
        // uploaded.
        if (m_photoUrl) {
            photo = *m_photoUrl;
        } else if (m_pickedImage) {
            const ResponseGetUser uploaded = co_await loginRepository().EditProfile(*m_pickedImage);
            if (!alive)
                co_return false;
            const std::optional<QString> name =
                uploaded.userprofile ? uploaded.userprofile->photo_url : std::optional<QString>();
            qCDebug(lcDebugConsole).noquote() << "photo_url:" << name.value_or(QStringLiteral("null"));
            if (!isAnswered(uploaded)) {
                emit alertRequested(refusalText(uploaded));
                co_return false;
            }
            photo = name.value_or(QString());
            // Uploaded: a retry of the save sends the name, not the file again.
            m_photoUrl = photo;
            m_pickedImage.reset();
        } else {
            co_return false; // the profile has not loaded and nothing was picked
        }

        const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
        if (!alive)
            co_return false;
        if (!userId) {
            logException(QStringLiteral("The profile was not saved: no user id is stored"));
            co_return false;
        }
        RequestWithoutImage request;
        request.user_id = *userId;
        request.name = nameController.text().trimmed();
        request.photo_url = photo;
        request.stage_name = m_stagename;
        request.summary = summaryController.text().trimmed();
        request.types_of_symptoms = symptomsController.text().trimmed();
        request.types_of_treatments = treatmentsController.text().trimmed();
        request.story = storyController.text().trimmed();
        request.mobileNo = phoneController.text();
        request.mobileCountryCode = m_countryCode;
        const ResponseGetUser answer
            = requireEnvelope(co_await loginRepository().WithoutImageEditProfile(std::move(request)));
        if (!alive)
            co_return false;
        // Only an accepted answer counts as success; a refusal shows its text and falls through to
        // false.
        if (isAnswered(answer))
            co_return true;
        emit alertRequested(refusalText(answer));
    } catch (...) {
        // A save whose answer was lost may have been stored: saving the
        // same profile again does no harm, so nothing needs loading first.
        const RequestFailure failure = RequestFailure::current("The profile was not saved:");
        if (alive)
            emit alertRequested(failure.text);
    }
    co_return false;
}

QCoro::Task<> EditProfilePageState::phoneAuth()
{
    AliveGuard alive(this);
    // Each phone step takes a new number, and a step whose number is no longer the latest drops
    // its result: after two saves in a row, a late code from the first step is never kept.
    const quint64 step = ++m_phoneSteps;
    // The number is copied before any await, so a change typed in the meantime does not alter
    // where the code goes.
    const QString number = m_fullPhoneNumber;
    // Until the new code arrives there is no pending confirmation, so verify does nothing.
    m_verificationId.reset();
    QString verificationId;
    try {
        // A local copy of the shared pointer keeps the plugin alive across the awaits even if the
        // state goes away.
        const std::shared_ptr<FirebaseAuthPlugin> auth = m_auth;
        co_await m_authService.signOut(); // fails without an Authentication instance
        verificationId = co_await auth->sendVerificationCode(number);
    } catch (...) {
        const RequestFailure failure = RequestFailure::current("The phone step failed:");
        if (alive && step == m_phoneSteps)
            emit alertRequested(failure.text);
        co_return;
    }
    if (!alive || step != m_phoneSteps)
        co_return;
    m_verificationId = verificationId;
    smsCodeController.clear();
    emit smsCodeRequested();
}

QCoro::Task<> EditProfilePageState::verify()
{
    // Verify needs both a sent code and a typed one.
    if (!m_verificationId)
        co_return;
    const QString code = smsCodeController.text();
    if (code.isEmpty())
        co_return;
    // A second press while a code is being confirmed gets no ticket and returns.
    RequestGate::Ticket ticket = m_gate.enter(verifyRequest);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::shared_ptr<FirebaseAuthPlugin> auth = m_auth;
    const QString verificationId = *m_verificationId;
    try {
        co_await auth->signInWithPhoneNumber(verificationId, code);
    } catch (...) {
        const RequestFailure failure = RequestFailure::current("The code was not confirmed:");
        if (alive) {
            // The ticket is freed before the alert, so Verify is usable again while the dialog
            // stays open.
            ticket.release();
            emit alertRequested(failure.text);
        }
        co_return;
    }
    try {
        // A failure to clear the mark is only logged and does not stop the home screen from
        // opening.
        co_await LocalStorageService::setTwoStepPending(false);
    } catch (const std::exception &error) {
        logException(QStringLiteral("The two-step state could not be cleared: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    ticket.release();
    m_verificationId.reset();
    emit homeRequested();
}

void EditProfilePageState::cancel()
{
    smsCodeController.clear();
    m_verificationId.reset();
    emit smsDialogCloseRequested();
}

QCoro::Task<> EditProfilePageState::pickFiles(QWidget *parent)
{
    AliveGuard alive(this);
    // A cancelled picker keeps the current picture but still redraws the page.
    const std::optional<QString> path = co_await pickPicture(parent, QStringLiteral("Upload Photo"));
    if (!alive)
        co_return;
    if (path)
        m_pickedImage = *path;
    emit changed();
}
