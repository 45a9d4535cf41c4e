#pragma once

// Reading a picture with the format its first bytes name. Qt's image reader,
// asked to find the format itself (or even told it), first loads every
// image-format plugin to ask each whether it reads the data: a dozen
// libraries with their dependencies for a PNG, which Qt reads itself. Told a
// format with that detection off, it loads the one plugin of the format at
// most (none for PNG).

#include <QByteArray>
#include <QString>

class QImageReader;

class ImageFormat
{
public:
    ImageFormat() = delete;

    // "png", "jpeg", "gif", "webp" or "bmp" for data that starts like one;
    // empty for anything else.
    static QByteArray ofData(const QByteArray &head);
    // The format of a picture file: what its first bytes name, else its
    // suffix when it names a format of Qt or its standard plugins, else
    // empty.
    static QByteArray ofFile(const QString &path);
    // Sets the reader to read that format only (nothing for an empty one:
    // the reader then finds the format itself).
    static void readAs(QImageReader &reader, const QByteArray &format);
};
