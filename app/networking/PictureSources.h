#pragma once

// The addresses the program fetches pictures from. Pictures named by the
// server or by other users (a GIF comment's address, a picture name) are
// fetched only from the program's own hosts:
// - the back end's picture folder (Settings::serverBaseUrl() + "ProfilePic/",
//   one name inside it);
// - GIPHY's media hosts (Settings::giphyMediaHosts()), for GIFs and stickers;
// - the weather icon server's icons (Settings::weatherIconBaseUrl() + "img/wn/").
// An address elsewhere (another host or port, another scheme, a user name in
// it, a path that leaves its root by dot segments) is never asked: one
// comment must not make every reader's machine contact any address.

#include <QString>
#include <QUrl>

class PictureSources
{
public:
    PictureSources() = delete;

    static bool isAllowed(const QUrl &address);
    static bool isAllowed(const QString &address) { return isAllowed(QUrl(address)); }

    // Whether `address` lies under `root` (an address ending in "/"): the
    // same scheme, host and port, no user name or password, and a path that
    // starts with the root's and holds no "." or ".." segment.
    static bool isUnder(const QUrl &address, const QUrl &root);
};
