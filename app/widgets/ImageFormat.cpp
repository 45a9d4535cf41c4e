/*
 * Works out an image format name, first from the file's leading bytes and then from its suffix,
 * and can pin a QImageReader to that format. ofData compares the start of the data against each
 * format's signature and returns an empty array when none match.
 */
#include "widgets/ImageFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

QByteArray ImageFormat::ofData(const QByteArray &head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (head.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    // The length check guarantees that the four bytes at offset 8 exist before they are compared.
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    if (head.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    return {};
}

QByteArray ImageFormat::ofFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // The signature wins over the suffix, so a file whose name claims the wrong format still
        // gets its real one.
        const QByteArray format = ofData(file.read(16));
        if (!format.isEmpty())
            return format;
    }
    // Qt's own formats and those of its standard plugins (asking Qt which it
    // reads would load every plugin).
    static const QList<QByteArray> known{"bmp", "cur", "gif",  "icns", "ico",  "jpeg", "jpg",  "mng",
                                         "pbm", "pgm", "png",  "ppm",  "svg",  "svgz", "tga",  "tif",
                                         "tiff", "wbmp", "webp", "xbm", "xpm"};
    // The suffix is lowercased, so "Photo.JPG" gives "jpg"; an unknown suffix or a file with no
    // suffix yields an empty array.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return known.contains(suffix) ? suffix : QByteArray();
}

void ImageFormat::readAs(QImageReader &reader, const QByteArray &format)
{
    // With no format known, the reader keeps detecting the format itself.
    if (format.isEmpty())
        return;
    reader.setFormat(format);
    // Detection is turned off so the reader decodes only with the given format.
    reader.setAutoDetectImageFormat(false);
}
