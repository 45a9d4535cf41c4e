/*
 * Holds the profile page's data and operations: the three blocs, the flags for the view shown, the
 * form controllers it inherits and the choices in m_choices. Changes to what is drawn end with
 * changed. Replacing a bloc emits its own signal first, so the page subscribes again before it
 * redraws. getuserDetails, save, pickFiles and deleteSaveData each hold an AliveGuard and stop
 * after an await once the state is gone. getuserDetails fills the form from the server, and save
 * uploads a picked picture only when no picture name is known, then sends the form without an
 * image.
 */
#include "pages/communitydesktop/profile/ProfilePageState.h"

#include "global/AliveGuard.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "networking/Attempt.h"
#include "networking/RefusedAnswer.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>

ProfilePageState::ProfilePageState(QObject *parent)
    : ProfileFormState(parent)
    , m_userBloc(std::make_unique<UserBloc>())
    , m_saveProfileBloc(std::make_unique<SaveProfileBloc>())
    , m_communityYouFromBloc(std::make_unique<CommunityYouFromBloc>(CommunityYouFromBloc::you))
{
    // Every edit of the Other field is copied into m_choices.otherText; syncOtherText copies in
    // the other direction.
    connect(&otherSymptomController, &TextEditingController::changed, this,
            [this] { m_choices.otherText = otherSymptomController.text(); });
}

ProfilePageState::~ProfilePageState() = default;

void ProfilePageState::phoneChanged(const PhoneNumber &number)
{
    // Only the country code changes here; m_numberCountry keeps the country the number was loaded
    // with.
    m_countryCode = number.isoCode;
}

void ProfilePageState::syncOtherText()
{
    // After decoding or building has changed m_choices.otherText, this makes the Other field show
    // it. The field is written only when the texts differ.
    if (otherSymptomController.text() != m_choices.otherText)
        otherSymptomController.setText(m_choices.otherText);
}

void ProfilePageState::toggleSymptom(int index)
{
    m_choices.toggleSymptom(index);
    emit changed();
}

void ProfilePageState::toggleTreatmentType(int index)
{
    m_choices.toggleTreatmentType(index);
    emit changed();
}

void ProfilePageState::setDrugChosen(int categoryIndex, int drugIndex, bool chosen)
{
    m_choices.setDrugChosen(categoryIndex, drugIndex, chosen);
    emit changed();
}

void ProfilePageState::setCategoryExpanded(int categoryIndex, bool expanded)
{
    m_choices.setCategoryExpanded(categoryIndex, expanded);
    emit changed();
}

void ProfilePageState::toggleSearch()
{
    m_showSearch = !m_showSearch;
    searchController.clear();
    emit changed();
}

// Index 1 makes a bloc for the community "from" list, and any other index a "you" bloc. The old
// bloc is destroyed when it is replaced. activityBlocReplaced is emitted before changed, so the
// page listens to the new streams before it redraws.
void ProfilePageState::setActivityTab(int index)
{
    m_activityTab = index;
    m_communityYouFromBloc = std::make_unique<CommunityYouFromBloc>(
        index == 1 ? LoginRepository::fromCommunity : CommunityYouFromBloc::you);
    emit activityBlocReplaced();
    emit changed();
}

void ProfilePageState::replaceUserBloc()
{
    // The previous bloc is destroyed by the assignment, and the signal makes the page listen to
    // the new one.
    m_userBloc = std::make_unique<UserBloc>();
    emit userBlocReplaced();
}

void ProfilePageState::replaceSaveProfileBloc()
{
    m_saveProfileBloc = std::make_unique<SaveProfileBloc>();
    emit saveProfileBlocReplaced();
}

void ProfilePageState::openEditView()
{
    // getuserDetails starts without being awaited. The view switches at once, and the form fills
    // later with a second changed. The previously picked image is cleared.
    m_isMainView = false;
    m_isEditView = true;
    getuserDetails();
    m_pickedImage.clear();
    emit changed();
}

void ProfilePageState::openActivities()
{
    m_isMainView = false;
    m_isActivitiesView = true;
    getuserDetails();
    emit changed();
}

void ProfilePageState::openSaved()
{
    m_isMainView = false;
    m_isActivitiesView = false;
    m_isSavedView = true;
    getuserDetails();
    // The Saved view always gets a fresh save bloc.
    replaceSaveProfileBloc();
    emit changed();
}

void ProfilePageState::backFromEdit()
{
    m_isMainView = true;
    m_isEditView = false;
    replaceUserBloc();
    replaceSaveProfileBloc();
    emit changed();
}

void ProfilePageState::backFromActivities()
{
    m_isMainView = true;
    m_isEditView = false;
    m_isActivitiesView = false;
    replaceUserBloc();
    replaceSaveProfileBloc();
    emit changed();
}

void ProfilePageState::backFromSaved()
{
    m_isMainView = true;
    m_isSavedView = false;
    replaceUserBloc();
    emit changed();
}

// When the stored user id is read, the profile is fetched. A failed fetch or an answer without a
// profile leaves the form as it was and m_loaded unchanged.
QCoro::Task<> ProfilePageState::getuserDetails()
{
    AliveGuard alive(this);
    const std::optional<QString> userId = co_await LocalStorageService::getUserId();
    if (!alive)
        co_return;
    const auto answer = co_await Attempt<ResponseGetUser>::answered("The profile could not be loaded:",
                                                                    loginRepository().getuser(userId));
    if (!alive || !answer || !answer->userprofile)
        co_return;
    const Userprofile &profile = *answer->userprofile;
    nameController.setText(profile.name.value_or(QString()));
    m_story = profile.story.value_or(QString());
    summaryController.setText(profile.summary.value_or(QString()));
    // The field's text goes into the choices before decoding, and syncOtherText pushes the decoded
    // Other text back to the field.
    m_choices.otherText = otherSymptomController.text();
    m_choices.loadTreatments(profile.types_of_treatments.value_or(QString()));
    m_choices.loadSymptoms(profile.types_of_symptoms.value_or(QString()));
    syncOtherText();
    // A profile without a picture name has none: an empty name.
    m_photoUrl = profile.photo_url.value_or(QString());
    m_stagename = profile.stage_name.value_or(QString());
    phoneController.setText(profile.mobileNo.value_or(QString()));
    // A stored country code sets both codes. Without one, only the number's country becomes "GB",
    // and m_countryCode keeps its value.
    if (profile.mobileCountryCode) {
        m_countryCode = *profile.mobileCountryCode;
        m_numberCountry = m_countryCode;
    } else {
        m_numberCountry = QStringLiteral("GB");
    }
    m_loaded = true;
    emit changed();
}

QString ProfilePageState::symptomsText()
{
    // The field is read first, and the build may change otherText, which is then shown again in
    // the field.
    m_choices.otherText = otherSymptomController.text();
    const QString text = m_choices.buildSymptomsText();
    syncOtherText();
    return text;
}

QCoro::Task<> ProfilePageState::onLoginButtonClick()
{
    co_await runSave();
}

QCoro::Task<bool> ProfilePageState::save()
{
    AliveGuard alive(this);
    // The time, grade, symptoms and treatments are taken before the first await, so updated_date
    // is when Save was pressed, in whole seconds.
    const QDateTime now = RequestTime::wholeSeconds(QDateTime::currentDateTime());
    applyGrade();
    const QString symptoms = symptomsText();
    const QString treatments = treatmentsText();
    try {
        QString photo;
        // When a picture name is known, even an empty one, it is sent as it stands and
        // m_pickedImage is not uploaded here.
        if (m_photoUrl) {
            photo = *m_photoUrl;
        } else {
            // Only a picked file that exists is uploaded; before the profile
            // has loaded there is neither a name nor a file, and nothing goes.
            if (m_pickedImage.isEmpty() || !QFileInfo(m_pickedImage).isFile())
                co_return false;
            const ResponseGetUser uploaded = co_await loginRepository().EditProfile(m_pickedImage);
            if (!alive)
                co_return false;
            if (!isAnswered(uploaded)) {
                emit alertRequested(uploaded.meta ? refusalText(uploaded)
                                                  : QStringLiteral("The picture could not be uploaded."));
                co_return false;
            }
            // An upload answer without a profile gives an empty picture name.
            photo = uploaded.userprofile ? uploaded.userprofile->photo_url.value_or(QString()) : QString();
            // Uploaded: a retry sends the name instead of the file again.
            m_photoUrl = photo;
        }

        const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
        if (!alive)
            co_return false;
        if (!userId) {
            emit alertRequested(QStringLiteral("The profile could not be saved: no user is signed in."));
            co_return false;
        }
        RequestWithoutImage request;
        request.user_id = *userId;
        request.name = nameController.text().trimmed();
        request.photo_url = photo;
        request.stage_name = m_stagename;
        request.summary = summaryController.text().trimmed();
        request.types_of_symptoms = symptoms;
        request.types_of_treatments = treatments;
        request.story = m_story.trimmed();
        request.mobileNo = phoneController.text();
        request.mobileCountryCode = m_countryCode;
        request.stage_id = 0;
        request.updated_date = RequestTime::utcText(now);
        const ResponseGetUser answer
            = requireEnvelope(co_await loginRepository().WithoutImageEditProfile(std::move(request)));
        if (!alive)
            co_return false;
        // On success the main view returns with a new user bloc, and the call gives true. A
        // refusal shows its text and gives false.
        if (isAnswered(answer)) {
            m_isMainView = true;
            m_isEditView = false;
            replaceUserBloc();
            emit changed();
            co_return true;
        } else {
            emit alertRequested(refusalText(answer));
        }
    } catch (...) {
        // Builds the alert text from the exception being handled, behind the given prefix.
        const RequestFailure failure = RequestFailure::current("The profile was not saved:");
        if (alive) {
            emit alertRequested(failure.text);
            // When its answer was lost the server may have saved it: the
            // profile shown is loaded again, while the form keeps what was
            // typed.
            if (failure.answerLost)
                replaceUserBloc();
        }
    }
    co_return false;
}

QCoro::Task<> ProfilePageState::pickFiles(QWidget *parent)
{
    AliveGuard alive(this);
    // Every pick replaces the one before.
    const std::optional<QString> path = co_await pickPicture(parent, QStringLiteral("Photo"));
    // A cancelled picker leaves the earlier pick in place.
    if (!alive || !path)
        co_return;
    m_pickedImage = *path;
    emit changed();
}

QCoro::Task<> ProfilePageState::deleteSaveData(response_save_profile::Data item)
{
    // The ticket is held until the coroutine ends; without one, no removal is sent.
    RequestGate::Ticket ticket = m_gate.enter(removeRequest);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!userId || !alive)
        co_return;
    const auto answer = co_await Attempt<ResponseSaveDelete>::answered(
        "The saved item was not removed:",
        loginRepository().saveDelete(RequestSaveDelete(JsonModel::write(item.commonissuesSaveId), *userId)));
    if (!alive)
        co_return;
    // Removed, or maybe removed (its answer lost): the list is loaded again
    // to show what the server holds.
    if (!answer)
        emit alertRequested(answer.failure.text);
    // Success reloads the list and closes the menu. A failure whose answer was lost shows its
    // alert and does the same. Any other failure only shows the alert.
    if (!answer && !answer.failure.answerLost)
        co_return;
    replaceSaveProfileBloc();
    emit menuCloseRequested();
}

void ProfilePageState::textChange(const QString &text)
{
    m_saveProfileBloc->fetchSaveProfileList(text);
}

void ProfilePageState::textChangeActivity(const QString &text)
{
    // Tab 1 searches the "from" list and any other tab the "you" list.
    if (m_activityTab == 1)
        m_communityYouFromBloc->fetchAllCommunityFromList(text);
    else
        m_communityYouFromBloc->fetchAllCommunityYouList(text);
}

QStringList ProfilePageState::getListSysmpots(const QString &text)
{
    // Decodes into the state's own choices, so a profile shown on the main view also resets the
    // edit choices and the Other field.
    const QStringList shown = m_choices.decodeSymptomsForView(text);
    syncOtherText();
    return shown;
}

void ProfilePageState::getLisTtretment(const QString &text)
{
    m_choices.decodeTreatmentsForView(text);
}
