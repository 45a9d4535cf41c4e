#include "pages/communitydesktop/PostPictureFiles.h"

#include "global/Clock.h"
#include "global/FormatException.h"
#include "networking/FailureMessage.h"
#include "networking/FetchDataException.h"
#include "networking/HttpExchange.h"
#include "networking/ServerProfilePictures.h"
#include "platform/FileDialogs.h"
#include "platform/api/PathProviderPlugin.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <exception>

namespace {

QString documentsDirectory()
{
    if (const auto paths = PluginRegistry::instance().get<PathProviderPlugin>())
        return paths->documentsDirectory();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The format of picture bytes that decode; empty when they do not.
QByteArray pictureFormat(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty() || reader.read().isNull())
        return {};
    return format;
}

} // namespace

QString PostPictureFiles::pictureAddress(const QString &name)
{
    return ServerProfilePictures::address(name).toString(QUrl::FullyEncoded);
}

std::optional<PostPictureFiles::PickedFile> PostPictureFiles::readPicked(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return PickedFile{image.size(), QFileInfo(path).size()};
}

QCoro::Task<QSize> PostPictureFiles::naturalSize(QString name)
{
    const HttpExchange::Answer answer =
        co_await HttpExchange::send(ServerProfilePictures::address(name), {}, std::nullopt);
    if (answer.status != 200)
        throw FetchDataException(FetchDataException::statusMessage(answer.status));
    QBuffer buffer;
    buffer.setData(answer.body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage first = reader.read();
    if (first.isNull())
        throw FormatException(QStringLiteral("The answer is not a picture"));
    co_return first.size();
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
        answer = co_await HttpExchange::send(QUrl(address, QUrl::TolerantMode), {}, std::nullopt);
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Save Image as: download failed:")
                           << FailureMessage::details(std::current_exception());
        co_return SaveOutcome{std::nullopt, downloadFailedText};
    }
    const QByteArray format = answer.status == 200 ? pictureFormat(answer.body) : QByteArray();
    if (format.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Save Image as: no picture at the address, status") << answer.status;
        co_return SaveOutcome{std::nullopt, downloadFailedText};
    }

    const QString extension = extensionOf(format);
    const QString name = QLocale(QLocale::English).toString(Clock::now().date(), QStringLiteral("ddMMyy"))
        + u'.' + extension;
    const QString suggested = QDir(documentsDirectory()).filePath(name);
    std::optional<QString> chosen = co_await FileDialogs::instance().saveFile(
        dialogParent, QString(), suggested, QStringLiteral("*.") + extension);
    if (!chosen)
        co_return SaveOutcome{};
    if (QFileInfo(*chosen).suffix().isEmpty())
        *chosen += u'.' + extension;

    QSaveFile file(*chosen);
    if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size() || !file.commit()) {
        qDebug().noquote() << QStringLiteral("Save Image as: cannot write the file:") << file.errorString();
        co_return SaveOutcome{std::nullopt, writeFailedText};
    }
    co_return SaveOutcome{*chosen, QString()};
}
