#pragma once

// The files behind post pictures: reading a picked file's picture size,
// fetching the natural size of a post's picture from the server, and "Save
// Image as", which downloads a post's picture and writes it where the user
// chooses.
//
// Pictures are read with Qt's image readers (PNG, JPEG, GIF, WebP, ...).
// Downloads are plain GETs without the token.

#include <QCoroTask>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

class PostPictureFiles
{
public:
    PostPictureFiles() = delete;

    // The address of a stored picture: the server's ProfilePic/ folder
    // followed by the name, which stays one segment of that folder.
    static QString pictureAddress(const QString &name);

    struct PickedFile
    {
        QSize size;       // natural width and height in pixels
        qint64 bytes = 0; // the file's length
    };
    // The picture in a local file; none when the file cannot be read or
    // does not decode as a picture.
    static std::optional<PickedFile> readPicked(const QString &path);

    // The natural size of the picture under ProfilePic/<name> (its first
    // frame); raises FetchDataException when it cannot be fetched and
    // FormatException when the answer is no picture.
    static QCoro::Task<QSize> naturalSize(QString name);

    struct SaveOutcome
    {
        std::optional<QString> savedPath; // the file written
        QString message;                  // why nothing was written; empty after a cancel
    };
    static inline const QString downloadFailedText = QStringLiteral("The picture could not be downloaded.");
    static inline const QString writeFailedText = QStringLiteral("The picture could not be saved.");

    // Downloads `address`; only a picture answered with 200 goes on. Asks
    // where to save it (in the documents folder, named after today's date
    // "ddMMyy" with the extension of the picture's real format) and writes
    // the bytes unchanged, replacing a file of that name.
    static QCoro::Task<SaveOutcome> saveFromNetwork(QString address, QWidget *dialogParent);

    // The file extension of a picture format as Qt's readers name it
    // ("jpeg" gives "jpg"); "png" for an unknown one.
    static QString extensionOf(const QByteArray &format);
};
