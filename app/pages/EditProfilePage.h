#pragma once

// The second step of a two-step sign-in: one scrolling form under the title
// "Profile" (Name, Summary, Types of Symptoms, Types of Treatments, Story,
// Stage, Phone Number), the picture with "Upload Photo", and "Save". A
// successful save sends an SMS code to the number and opens the "SMS Code"
// dialog ("Verify", "Cancel"); a confirmed code opens the home screen on
// top. No app bar and no way back.

#include "widgets/DialogRoute.h"
#include "widgets/ElevatedButton.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class CustomDropdown;
class EditProfilePageState;
class PhoneNumberField;
class PrimaryButton;
class ProfileAvatar;
class QLabel;
class PageScrollArea;
class QVBoxLayout;
class TextFormField;

class EditProfilePage : public QWidget
{
    Q_OBJECT
public:
    // Loads the profile at once.
    explicit EditProfilePage(QWidget *parent = nullptr);

    EditProfilePageState *state() const { return m_state; }

    static QString title() { return QStringLiteral("Profile"); }

    TextFormField *nameField() const { return m_name; }
    TextFormField *summaryField() const { return m_summary; }
    TextFormField *symptomsField() const { return m_symptoms; }
    TextFormField *treatmentsField() const { return m_treatments; }
    TextFormField *storyField() const { return m_story; }
    CustomDropdown *stageDropdown() const { return m_stage; }
    PhoneNumberField *phoneField() const { return m_phone; }
    ProfileAvatar *picture() const { return m_picture; }
    ElevatedButton *uploadButton() const { return m_upload; }
    PrimaryButton *saveButton() const { return m_save; }
    // The "SMS Code" dialog while it is open, and its parts.
    DialogRoute *smsDialog() const { return m_smsDialog; }
    QLineEdit *smsCodeField() const { return m_smsField; }
    ElevatedButton *verifyButton() const;
    PrimaryButton *verifyControl() const { return m_verify; }
    ElevatedButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void buildStage();
    void openSmsDialog();
    void closeSmsDialog();

    EditProfilePageState *m_state;
    PageScrollArea *m_scroll;
    QVBoxLayout *m_stageSlot;
    TextFormField *m_name;
    TextFormField *m_summary;
    TextFormField *m_symptoms;
    TextFormField *m_treatments;
    TextFormField *m_story;
    CustomDropdown *m_stage = nullptr;
    QString m_stageHint;
    PhoneNumberField *m_phone;
    ProfileAvatar *m_picture;
    ElevatedButton *m_upload;
    PrimaryButton *m_save;
    QPointer<DialogRoute> m_smsDialog;
    QPointer<QLineEdit> m_smsField;
    QPointer<PrimaryButton> m_verify;
    QPointer<ElevatedButton> m_cancel;
    bool m_countrySynced = false;
    bool m_focused = false;
};
