/*
 * Fetches a profile picture from the server's picture folder, giving a null image on any failure.
 */
#include "networking/ServerProfilePictures.h"

#include "global/Settings.h"
#include "networking/HttpExchange.h"

#include <QUrl>

#include <exception>

QUrl ServerProfilePictures::address(const QString &name)
{
    // The name is percent-encoded whole, so a "/" in it becomes "%2F" and stays one name inside
    // the folder.
    return QUrl(Settings::serverBaseUrl() + QStringLiteral("ProfilePic/")
                    + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                QUrl::StrictMode);
}

QCoro::Task<QImage> ServerProfilePictures::fetch(QString name)
{
    try {
        const HttpExchange::Answer answer = co_await HttpExchange::send(address(name), {}, std::nullopt);
        QImage image;
        if (answer.status == 200 && image.loadFromData(answer.body))
            co_return image;
    } catch (const std::exception &) {
        // Nothing is shown for a failure here.
    }
    co_return QImage();
}
