#pragma once

// A picture stored as the pixels it is drawn with: a small header (a magic
// word, a byte-order mark, the size and the QImage format) and then the rows.
// The build decodes the pictures of the first frame this way
// (tools/decodeimage), so that showing them costs no image reader: reading a
// PNG at run time makes Qt list every image-format plugin before it decodes.

#include <QByteArray>
#include <QImage>

class DecodedImage
{
public:
    DecodedImage() = delete;

    static QByteArray encode(const QImage &image);
    // Writes encode() of the image to the file at path (the build's tools).
    // False, with the reason in error, when the image cannot be encoded or
    // the file cannot be written.
    static bool save(const QImage &image, const QString &path, QString *error);
    // A null image when the data is not a decoded picture of this machine's
    // byte order, or is cut short.
    static QImage decode(const QByteArray &data);
    // decode() of a resource file (read in place where it is stored
    // uncompressed); a null image where there is no such file.
    static QImage fromResource(const QString &path);
};
