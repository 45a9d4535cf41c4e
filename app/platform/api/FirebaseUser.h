#pragma once

#include <QString>

// The user signed in to Firebase Authentication. The tokens are secrets:
// never print them.
struct FirebaseUser
{
    QString uid;
    QString phoneNumber;
    QString idToken;
    QString refreshToken;
    bool isNewUser = false;
};
