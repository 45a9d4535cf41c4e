#pragma once

// The profile view of "My Health Profile": the heading with the links
// "Activities" and "Saved", and the user's profile from the page's profile
// stream: the picture with "Edit profile", the name, "(user name)", the role
// line, the hugs and helpful marks received, the summary, the symptoms and
// the treatments as ticked boxes. Pulling the list down fetches it again.

#include "bloc/UserBloc.h"

#include <QWidget>

#include <optional>

class ProfilePageState;
class RefreshList;
class StreamStateView;
class QLabel;

class ProfileMainView : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileMainView(ProfilePageState *state, QWidget *parent = nullptr);

    // Shows a value of the profile stream.
    void showValue(const UserBloc::Value &value);

    RefreshList *list() const { return m_list; }
    StreamStateView *content() const { return m_content; }
    QWidget *activitiesLink() const { return m_activities; }
    QWidget *savedLink() const { return m_saved; }

    // The role line: "AI assistant" for the assistant's user name, otherwise
    // "Patient - " and the stage.
    static QString roleLine(const Userprofile &profile);

private:
    QWidget *build(const ResponseGetUser &answer);

    ProfilePageState *m_state;
    QWidget *m_activities;
    QWidget *m_saved;
    RefreshList *m_list;
    StreamStateView *m_content;
};
