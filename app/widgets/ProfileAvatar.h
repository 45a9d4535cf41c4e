#pragma once

// A person's round picture: the picture of that name in the server's
// ProfilePic/ folder, or the default avatar (assets/images/profile.png) for
// an empty or absent name, while the picture loads and when it cannot be
// loaded.

#include "widgets/ProfilePicture.h"

#include <QString>

#include <optional>

class ProfileAvatar : public ProfilePicture
{
    Q_OBJECT
public:
    explicit ProfileAvatar(int diameter, QWidget *parent = nullptr);

    // The stored picture name (as the server gives it).
    void setPhoto(const std::optional<QString> &photoName);
    // The address the picture loads from; empty for the default avatar.
    QString pictureUrl() const { return location(); }
    // Whether the default avatar is what shows now.
    bool showsDefault() const { return !isPictureShown(); }

    // The address of a stored picture name; empty for an empty name.
    static QString urlFor(const QString &photoName);
};
