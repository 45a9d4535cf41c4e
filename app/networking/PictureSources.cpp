/*
 * Decides whether a picture address may be fetched. isAllowed tries each root in turn: the
 * server's picture folder, then the weather icons, then each GIPHY media host. For each root it
 * asks isUnder, which compares the address's scheme, host, port, user info and path against that
 * root.
 */
#include "networking/PictureSources.h"

#include "global/Settings.h"

#include <QStringList>

namespace {

int portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
}

// Whether a path has a segment that means "here" or "one up", also when it
// is percent-encoded.
bool hasDotSegment(const QString &encodedPath)
{
    for (const QString &segment : encodedPath.split(u'/')) {
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        if (decoded == u"." || decoded == u"..")
            return true;
    }
    return false;
}

} // namespace

bool PictureSources::isUnder(const QUrl &address, const QUrl &root)
{
    if (!address.isValid() || !root.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    if (scheme != root.scheme().toLower() || address.host().toLower() != root.host().toLower()
        || portOf(address) != portOf(root))
        return false;
    if (!address.userInfo().isEmpty())
        return false;
    const QString path = address.path(QUrl::FullyEncoded);
    QString rootPath = root.path(QUrl::FullyEncoded);
    // The trailing "/" keeps a root path "/img/wn" from matching "/img/wnx/a". Dot segments are
    // refused because "/img/wn/../x" starts with the root yet names a path outside it.
    if (!rootPath.endsWith(u'/'))
        rootPath += u'/';
    return path.startsWith(rootPath) && !hasDotSegment(path);
}

bool PictureSources::isAllowed(const QUrl &address)
{
    if (isUnder(address, QUrl(Settings::serverBaseUrl() + QStringLiteral("ProfilePic/")))) {
        // One name inside the folder: a "/" in a name is percent-encoded.
        const QString name = address.path(QUrl::FullyEncoded).section(u'/', 2);
        // An empty name, the folder itself, is refused.
        return !name.isEmpty() && !name.contains(u'/');
    }
    if (isUnder(address, QUrl(Settings::weatherIconBaseUrl() + QStringLiteral("img/wn/"))))
        return true;
    const QStringList giphyHosts = Settings::giphyMediaHosts();
    for (const QString &root : giphyHosts)
        if (isUnder(address, QUrl(root)))
            return true;
    return false;
}
