/*
 * Static helpers for post picture files. readPicked decodes a local file at 64 x 64 only to prove
 * that it decodes, and reports the natural size and byte length; naturalSize asks the shared
 * NetworkImageLoader for the server picture at the display long side times the screen's pixel
 * ratio, so the same decoded picture serves the later display. saveFromNetwork checks the host,
 * GETs the bytes, confirms them as a picture by their header, asks for a path with a dated name
 * and writes the bytes through QSaveFile. Save failures come back as a SaveOutcome message, while
 * naturalSize throws FormatException.
 */
#include "pages/communitydesktop/PostPictureFiles.h"

#include "global/Clock.h"
#include "global/FormatException.h"
#include "networking/FailureMessage.h"
#include "networking/HttpExchange.h"
#include "networking/PictureSources.h"
#include "networking/ServerProfilePictures.h"
#include "pages/communitydesktop/PostPictureSizes.h"
#include "platform/FileDialogs.h"
#include "platform/api/PathProviderPlugin.h"
#include "widgets/ImageFormat.h"
#include "widgets/NetworkImageLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <exception>
#include <stdexcept>

namespace {

QString pictureDocumentsDirectory()
{
    // A registered path provider's documents folder comes first, then Qt's writable documents
    // location.
    if (const auto paths = PluginRegistry::instance().get<PathProviderPlugin>())
        return paths->documentsDirectory();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The format of picture bytes, from their header; empty when they are no
// picture.
QByteArray pictureFormat(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader is steered by the format that ImageFormat finds in the first 16 bytes.
    ImageFormat::readAs(reader, ImageFormat::ofData(bytes.left(16)));
    const QByteArray format = reader.format();
    // A format alone is not enough: bytes whose size cannot be read count as no picture.
    if (format.isEmpty() || !reader.size().isValid())
        return {};
    return format;
}

// A picked picture is decoded this small to be sure that it can be.
constexpr QSize pickCheckBox(64, 64);

} // namespace

QString PostPictureFiles::pictureAddress(const QString &name)
{
    return ServerProfilePictures::address(name).toString(QUrl::FullyEncoded);
}

QCoro::Task<std::optional<PostPictureFiles::PickedFile>> PostPictureFiles::readPicked(QString path)
{
    const NetworkImageLoader::Picture picture = NetworkImageLoader::decodeFile(path, pickCheckBox);
    // Only the decode has to succeed; the size reported is the natural one, not the 64 x 64 box.
    if (picture.isNull())
        co_return std::nullopt;
    co_return PickedFile{picture.naturalSize, QFileInfo(path).size()};
}

QCoro::Task<QSize> PostPictureFiles::naturalSize(QString name)
{
    // Decoded for the display size, on the sharpest screen.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // With a pixel ratio of 2 the box is 1200 x 1200, so the decode is sharp on that screen.
    const int longSide = qRound(PostPictureSizes::longSide * ratio);
    const NetworkImageLoader::Picture picture = co_await NetworkImageLoader::instance().picture(
        pictureAddress(name), QSize(longSide, longSide), Qt::KeepAspectRatio);
    // An invalid natural size stands for both a failed fetch and an unreadable picture.
    if (!picture.naturalSize.isValid())
        throw FormatException(QStringLiteral("The picture or its size cannot be had"));
    co_return picture.naturalSize;
}

QString PostPictureFiles::extensionOf(const QByteArray &format)
{
    const QByteArray lower = format.toLower();
    if (lower.isEmpty())
        return QStringLiteral("png");
    if (lower == "jpeg")
        return QStringLiteral("jpg");
    if (lower == "tiff")
        return QStringLiteral("tif");
    return QString::fromLatin1(lower);
}

QCoro::Task<PostPictureFiles::SaveOutcome> PostPictureFiles::saveFromNetwork(QString address, QWidget *dialogParent)
{
    HttpExchange::Answer answer;
    try {
        // The address parsing, the host check and the request all sit inside the try, so each of
        // their failures gives the same downloadFailedText.
        const QUrl url(address, QUrl::TolerantMode);
        if (!PictureSources::isAllowed(url))
            throw std::invalid_argument("Not an address of the program's picture hosts");
        answer = co_await HttpExchange::send(url, {}, std::nullopt);
    } catch (const std::exception &) {
        co_return SaveOutcome{std::nullopt, downloadFailedText};
    }
    // A status other than 200, or a body that is no picture, is treated as a failed download.
    const QByteArray format = answer.status == 200 ? pictureFormat(answer.body) : QByteArray();
    if (format.isEmpty())
        co_return SaveOutcome{std::nullopt, downloadFailedText};

    const QString extension = extensionOf(format);
    // The English locale keeps the "ddMMyy" name in fixed digits whatever the user's locale.
    const QString name = QLocale(QLocale::English).toString(Clock::now().date(), QStringLiteral("ddMMyy"))
        + u'.' + extension;
    const QString suggested = QDir(pictureDocumentsDirectory()).filePath(name);
    const std::optional<QString> chosen = co_await FileDialogs::instance().saveFile(
        dialogParent, QString(), suggested, QStringLiteral("*.") + extension);
    // A cancelled dialog returns neither a path nor a message.
    if (!chosen)
        co_return SaveOutcome{};

    QSaveFile file(*chosen);
    // QSaveFile replaces the chosen file only on commit, so a failed or short write leaves any
    // existing file as it was and reports writeFailedText.
    if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size() || !file.commit())
        co_return SaveOutcome{std::nullopt, writeFailedText};
    co_return SaveOutcome{*chosen, QString()};
}
