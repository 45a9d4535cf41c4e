#pragma once

// The panel of the save-as-note dialog of the patient chat: the "Title"
// field, the message's author and time, the message (at most 4 lines), the
// "Write more Content" field, and "Cancel" and "Save". The fields show the
// page state's note texts, which outlive the dialog. "Save" looks busy while
// its request is out.

#include "model/chatdetails/ChatDetail.h"

#include <QWidget>

class BoundLineEdit;
class GrowingTextField;
class PrimaryButton;
class QPushButton;
class TextEditingController;

class SaveNoteCard : public QWidget
{
    Q_OBJECT
public:
    SaveNoteCard(const ChatDetail &detail, TextEditingController *title, TextEditingController *content,
                 QWidget *parent = nullptr);

    static constexpr int panelWidth = 560;

    BoundLineEdit *titleField() const { return m_title; }
    GrowingTextField *contentField() const { return m_content; }
    QPushButton *cancelButton() const { return m_cancel; }
    PrimaryButton *saveButton() const { return m_save; }

signals:
    void cancelRequested();
    void saveRequested();

private:
    BoundLineEdit *m_title;
    GrowingTextField *m_content;
    QPushButton *m_cancel;
    PrimaryButton *m_save;
};
