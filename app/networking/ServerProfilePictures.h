#pragma once

// Profile pictures from the back-end server's "ProfilePic/" folder: one
// plain GET request per picture, without the sign-in token.

#include "networking/ProfilePictures.h"

#include <QUrl>

class ServerProfilePictures : public ProfilePictures
{
public:
    QCoro::Task<QImage> fetch(QString name) override;

    // The picture's address: the name stays one segment of the folder (a
    // "/" or ".." in it cannot reach another path of the server).
    static QUrl address(const QString &name);
};
