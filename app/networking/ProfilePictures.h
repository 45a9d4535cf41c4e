#pragma once

// Where the pictures of users' profiles come from: the back-end server's
// profile picture folder (ServerProfilePictures); tests install a fake.

#include <QCoroTask>
#include <QImage>
#include <QString>

class ProfilePictures
{
public:
    virtual ~ProfilePictures() = default;

    // The picture stored under `name`; a null image when it cannot be
    // fetched (no connection, a status other than 200, a time-out) or is
    // not a picture. Never throws.
    virtual QCoro::Task<QImage> fetch(QString name) = 0;
};
