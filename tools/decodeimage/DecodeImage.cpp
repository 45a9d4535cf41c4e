// Decodes a picture at build time into the pixels the program draws, for
// AssetImages to take as they are instead of decoding the file at run time:
//
//   ulvo-decode-image PICTURE OUTPUT
//
// The picture is read as its suffix names it, as AssetImages reads it, and
// converted as QPixmap::fromImage converts it for the screen (premultiplied
// alpha, or 32-bit RGB without alpha). The output is a DecodedImage header
// followed by the rows, in this machine's byte order.

#include "widgets/DecodedImage.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE OUTPUT\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    QImageReader reader(input, QFileInfo(input).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    QString error;
    if (!DecodedImage::save(image, QString::fromLocal8Bit(argv[2]), &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(error));
        return 1;
    }
    return 0;
}
