/*
 * Hosts the profile views in a stacked widget and keeps the shown one in step with
 * ProfilePageState. The constructor makes the three views that always exist, connects the state's
 * signals, subscribes to the current blocs' streams and draws once. The edit view is made on the
 * first redraw that needs it. Each listenTo method cancels its old subscription before listening
 * to the replacement bloc, so values of a replaced bloc no longer reach the views.
 */
#include "pages/communitydesktop/profile/ProfilePage.h"

#include "pages/communitydesktop/profile/ProfileActivitiesView.h"
#include "pages/communitydesktop/profile/ProfileEditView.h"
#include "pages/communitydesktop/profile/ProfileMainView.h"
#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "pages/communitydesktop/profile/ProfileSavedView.h"
#include "widgets/AlertDialogs.h"
#include "widgets/Navigator.h"

#include <QStackedWidget>
#include <QVBoxLayout>

ProfilePage::ProfilePage(QWidget *parent)
    : QWidget(parent)
    , m_state(new ProfilePageState(this))
    , m_stack(new QStackedWidget)
{
    setObjectName(QStringLiteral("ProfilePage"));
    setAccessibleName(QStringLiteral("My Health Profile"));
    m_main = new ProfileMainView(m_state);
    m_activities = new ProfileActivitiesView(m_state);
    m_saved = new ProfileSavedView(m_state);
    // The main view is added first, so the stack shows it before any redraw.
    for (QWidget *view : {static_cast<QWidget *>(m_main), static_cast<QWidget *>(m_activities),
                          static_cast<QWidget *>(m_saved)})
        m_stack->addWidget(view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    connect(m_state, &ProfilePageState::changed, this, &ProfilePage::redraw);
    connect(m_state, &ProfilePageState::userBlocReplaced, this, &ProfilePage::listenToUser);
    connect(m_state, &ProfilePageState::saveProfileBlocReplaced, this, &ProfilePage::listenToSaved);
    connect(m_state, &ProfilePageState::activityBlocReplaced, this, &ProfilePage::listenToActivity);
    connect(m_state, &ProfilePageState::menuCloseRequested, m_saved, &ProfileSavedView::closeMenu);
    connect(m_state, &ProfilePageState::alertRequested, this, [this](const QString &message) {
        showAlertDialog(this, message, [] { Navigator::popRoot(QStringLiteral("dialog")); });
    });
    // The constructor subscribes here because the replaced signals only arrive when a bloc is
    // later swapped.
    listenToUser();
    listenToSaved();
    listenToActivity();
    redraw();
}

QWidget *ProfilePage::currentView() const
{
    return m_stack->currentWidget();
}

ProfileEditView *ProfilePage::editView()
{
    // Built when first wanted: its phone field loads the phone number
    // library, which most visits to the profile never need.
    if (!m_edit) {
        m_edit = new ProfileEditView(m_state);
        m_stack->addWidget(m_edit);
    }
    return m_edit;
}

void ProfilePage::listenToUser()
{
    // The old subscription is cancelled first; otherwise both the old and the new stream would
    // feed the view.
    m_user.cancel();
    m_user = m_state->userBloc().responsegetuserListStream().listen(
        this, [this](const UserBloc::Value &value) { m_main->showValue(value); });
}

void ProfilePage::listenToSaved()
{
    m_savedItems.cancel();
    m_savedItems = m_state->saveProfileBloc().responseSaveListStream().listen(
        this, [this](const SaveProfileBloc::Value &value) { m_saved->showValue(value); });
}

void ProfilePage::listenToActivity()
{
    m_you.cancel();
    m_from.cancel();
    CommunityYouFromBloc &bloc = m_state->communityYouFromBloc();
    // Tab 0 of the activities view takes the "you" stream and tab 1 the "from" stream of the same
    // bloc.
    m_you = bloc.communityYouListStream().listen(
        this, [this](const CommunityYouFromBloc::Value &value) { m_activities->showValue(0, value); });
    m_from = bloc.communityFromListStream().listen(
        this, [this](const CommunityYouFromBloc::Value &value) { m_activities->showValue(1, value); });
}

void ProfilePage::redraw()
{
    // The main view is the fallback when no view flag is set, and the flags are checked in this
    // order.
    QWidget *view = m_main;
    if (m_state->isMainView())
        view = m_main;
    else if (m_state->isEditView())
        view = editView();
    else if (m_state->isActivitiesView())
        view = m_activities;
    else if (m_state->isSavedView())
        view = m_saved;
    m_stack->setCurrentWidget(view);
    // While the edit view has not been built, m_edit is null and view is never null, so this
    // branch is skipped.
    if (view == m_edit) {
        m_edit->redraw();
        // Focus moves to Name only on entering the edit view, so the redraws that every tick or
        // toggle causes do not pull focus back.
        if (!m_wasEditing)
            m_edit->focusName();
    } else if (view == m_activities) {
        m_activities->redraw();
    } else if (view == m_saved) {
        m_saved->redraw();
    }
    m_wasEditing = view == m_edit;
}
