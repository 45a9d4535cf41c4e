#pragma once

// The summary of a post's or comment's author: picture, name, user name,
// role and stage, the hugs and helpful marks received and the summary text,
// in a white box 648 x 380 over the dimmed window. A click anywhere
// closes it.

#include "model/responsegetuser/Userprofile.h"
#include "widgets/OverlayDialog.h"

class AuthorProfileDialog : public OverlayDialog
{
    Q_OBJECT
public:
    static constexpr QSize panelSize{648, 380};

    explicit AuthorProfileDialog(const Userprofile &profile, QWidget *parent = nullptr);

    // The role line: "AI assistant" for the assistant, else "Patient - "
    // and the stage.
    static QString roleLine(const Userprofile &profile);

    // Opens the dialog over the window of `context`.
    static AuthorProfileDialog *show(QWidget *context, const Userprofile &profile);
};
