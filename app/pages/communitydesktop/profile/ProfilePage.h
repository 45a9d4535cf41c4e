#pragma once

// The "My Health Profile" page: one of its four views at a time (the profile,
// the edit form, "Activities", "Saved"), drawn from ProfilePageState, which
// holds the data and the operations. The page listens to the state's blocs
// and, when a bloc is replaced, to its successor only.

#include "bloc/StreamSubscription.h"

#include <QWidget>

class ProfileActivitiesView;
class ProfileEditView;
class ProfileMainView;
class ProfilePageState;
class ProfileSavedView;
class QStackedWidget;

class ProfilePage : public QWidget
{
    Q_OBJECT
public:
    explicit ProfilePage(QWidget *parent = nullptr);

    ProfilePageState *state() const { return m_state; }
    ProfileMainView *mainView() const { return m_main; }
    // The edit view, built on first use.
    ProfileEditView *editView();
    ProfileActivitiesView *activitiesView() const { return m_activities; }
    ProfileSavedView *savedView() const { return m_saved; }
    QWidget *currentView() const;

private:
    void listenToUser();
    void listenToSaved();
    void listenToActivity();
    void redraw();

    ProfilePageState *m_state;
    QStackedWidget *m_stack;
    ProfileMainView *m_main;
    ProfileEditView *m_edit = nullptr;
    ProfileActivitiesView *m_activities;
    ProfileSavedView *m_saved;
    StreamSubscription m_user;
    StreamSubscription m_savedItems;
    StreamSubscription m_you;
    StreamSubscription m_from;
    bool m_wasEditing = false;
};
