#pragma once

#include <QWidget>

// The two-step edit-profile page, for now a plain page: the logo over a centred title.
class EditProfilePage : public QWidget
{
    Q_OBJECT
public:
    explicit EditProfilePage(QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Edit profile"); }
};
