#pragma once

// What the "My Health Profile" page knows and does, without a widget: which
// of its four views shows (profile, edit, "Activities", "Saved"), its three
// blocs (the profile, the saved items, the community activity), the edit
// form with the symptom and treatment choices (ProfileChoices), the picture,
// and the operations that load, save, pick a picture, remove a saved item
// and search.
//
// A list is refreshed by replacing its bloc with a new one, which fetches at
// once; the page re-listens to the new bloc's stream (the *BlocReplaced
// signals).
//
// Saving: a picked picture is uploaded first (only a real picked file is
// ever uploaded), then the profile; the Save spinner shows while the save
// runs and clears when it ends, whatever the outcome, with the server's
// message or the failure's text on failure and the edits kept for a retry.
// One save and one removal of a saved item at a time: a press while the
// earlier one is on its way does nothing.

#include "bloc/CommunityYouFromBloc.h"
#include "bloc/SaveProfileBloc.h"
#include "bloc/UserBloc.h"
#include "pages/ProfileFormState.h"
#include "pages/communitydesktop/profile/ProfileChoices.h"
#include "widgets/PhoneNumber.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

class QWidget;

class ProfilePageState : public ProfileFormState
{
    Q_OBJECT
public:
    // Creates the three blocs (activity for "You"), each fetching at once.
    explicit ProfilePageState(QObject *parent = nullptr);
    ~ProfilePageState() override;

    UserBloc &userBloc() { return *m_userBloc; }
    SaveProfileBloc &saveProfileBloc() { return *m_saveProfileBloc; }
    CommunityYouFromBloc &communityYouFromBloc() { return *m_communityYouFromBloc; }

    // Which view shows: the first flag set of main, edit, activities, saved.
    bool isMainView() const { return m_isMainView; }
    bool isEditView() const { return m_isEditView; }
    bool isActivitiesView() const { return m_isActivitiesView; }
    bool isSavedView() const { return m_isSavedView; }

    // The edit form.
    TextEditingController nameController;
    TextEditingController summaryController;
    TextEditingController otherSymptomController;
    TextEditingController phoneController;
    const QString &story() const { return m_story; }
    // The phone field's report of a change.
    void phoneChanged(const PhoneNumber &number);
    // The picked file; the empty path stands for none.
    const QString &pickedImage() const { return m_pickedImage; }

    ProfileChoices &choices() { return m_choices; }
    void toggleSymptom(int index);
    void toggleTreatmentType(int index);
    void setDrugChosen(int categoryIndex, int drugIndex, bool chosen);
    void setCategoryExpanded(int categoryIndex, bool expanded);

    // The "Activities" and "Saved" views' search.
    TextEditingController searchController;
    bool showSearch() const { return m_showSearch; }
    // The search icon: shows or hides the field and empties it (no new fetch).
    void toggleSearch();
    int activityTab() const { return m_activityTab; }
    // A tab change: a new activity bloc for the tab, fetching with no search.
    void setActivityTab(int index);

    // The moves between the views.
    void openEditView();
    void openActivities();
    void openSaved();
    void backFromEdit();
    void backFromActivities();
    void backFromSaved();

    QCoro::Task<> getuserDetails();
    QCoro::Task<> onLoginButtonClick();
    QCoro::Task<> pickFiles(QWidget *parent);
    QCoro::Task<> deleteSaveData(response_save_profile::Data item);
    // A saved item's removal is on its way.
    bool isRemoving() const { return m_gate.isBusy(removeRequest); }
    void textChange(const QString &text);
    void textChangeActivity(const QString &text);

    // The profile view's decoding of the stored texts (see ProfileChoices).
    QStringList getListSysmpots(const QString &text);
    void getLisTtretment(const QString &text);

    // The texts the save sends, as it builds them now.
    QString symptomsText();
    QString treatmentsText() const { return m_choices.buildTreatmentsText(); }

signals:
    void userBlocReplaced();
    void saveProfileBlocReplaced();
    void activityBlocReplaced();
    // A saved item was removed: close its menu.
    void menuCloseRequested();

private:
    void replaceUserBloc();
    void replaceSaveProfileBloc();
    void syncOtherText();
    QCoro::Task<bool> save() override;

    static inline const QString removeRequest = QStringLiteral("remove");

    std::unique_ptr<UserBloc> m_userBloc;
    std::unique_ptr<SaveProfileBloc> m_saveProfileBloc;
    std::unique_ptr<CommunityYouFromBloc> m_communityYouFromBloc;
    bool m_isMainView = true;
    bool m_isEditView = false;
    bool m_isActivitiesView = false;
    bool m_isSavedView = false;
    QString m_story;
    QString m_pickedImage;
    ProfileChoices m_choices;
    bool m_showSearch = false;
    int m_activityTab = 0;
};
