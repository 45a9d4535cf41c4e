#pragma once

#include "pages/PlaceholderPage.h"

// The two-step edit-profile page; a placeholder until its own screen is built.
class EditProfilePage : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit EditProfilePage(QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Edit profile"); }
};
