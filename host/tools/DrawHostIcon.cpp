// Draws the program's icon at build time, at each size the icon carries, for
// HostIcon::icon() to take as they are (DecodedImage):
//
//   ulvo-draw-host-icon FOLDER SIZE...     (writes FOLDER/SIZE.pix)

#include "HostIcon.h"
#include "widgets/DecodedImage.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // pixmaps need one (run it offscreen)
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    for (const QString &argument : arguments.mid(2)) {
        bool isNumber = false;
        const int size = argument.toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(argument));
            return 2;
        }
        const QString path = folder.filePath(argument + QStringLiteral(".pix"));
        QString error;
        if (!DecodedImage::save(HostIcon::pixmap(size).toImage(), path, &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
