#pragma once

// The files behind post pictures: reading a picked file's picture size,
// the natural size of a post's picture on the server, and "Save Image as",
// which downloads a post's picture and writes it where the user chooses.
//
// Pictures are read with Qt's image readers (PNG, JPEG, GIF, WebP, ...); a
// picture's size comes from its file's header, so that one too large to be
// decoded whole still has one. Downloads are plain GETs without the token,
// only from the program's picture hosts (PictureSources).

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

    static inline const QString unusablePictureText =
        QStringLiteral("The chosen file is not a picture that can be used.");

    struct PickedFile
    {
        QSize size;       // natural width and height in pixels
        qint64 bytes = 0; // the file's length
    };
    // The picture in a local file (decoded small, to be sure that it can
    // be); none when the file cannot be read or the program cannot decode it
    // as a picture (unusablePictureText says so).
    static QCoro::Task<std::optional<PickedFile>> readPicked(QString path);

    // The natural size of the picture under ProfilePic/<name>, from its
    // header. The picture is fetched through the shared picture loader and
    // decoded there at its display size, so that showing it afterwards
    // fetches nothing more. Raises FormatException when it cannot be fetched
    // or its size is not to be read.
    static QCoro::Task<QSize> naturalSize(QString name);

    struct SaveOutcome
    {
        std::optional<QString> savedPath; // the file written
        QString message;                  // why nothing was written; empty after a cancel
    };
    static inline const QString downloadFailedText = QStringLiteral("The picture could not be downloaded.");
    static inline const QString writeFailedText = QStringLiteral("The picture could not be saved.");

    // Downloads `address` (a picture host's); only a picture answered with
    // 200 goes on. Asks where to save it (in the documents folder, named
    // after today's date "ddMMyy" with the extension of the picture's real
    // format, which the dialog adds to a name typed without it before it asks
    // about replacing a file) and writes the bytes unchanged, replacing a
    // file of that name.
    static QCoro::Task<SaveOutcome> saveFromNetwork(QString address, QWidget *dialogParent);

    // The file extension of a picture format as Qt's readers name it
    // ("jpeg" gives "jpg"); "png" for an unknown one.
    static QString extensionOf(const QByteArray &format);
};
