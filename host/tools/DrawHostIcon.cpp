// Draws the program's icon at build time, at each size the icon carries, for
// HostIcon::icon() to take as they are (DecodedImage), or as PNG files for
// the desktop's icon theme (installed with the program):
//
//   ulvo-draw-host-icon [--png] FOLDER SIZE...     (writes FOLDER/SIZE.pix or FOLDER/SIZE.png)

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
    QStringList arguments = app.arguments();
    const bool png = arguments.size() > 1 && arguments.at(1) == QLatin1String("--png");
    if (png)
        arguments.removeAt(1);
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s [--png] FOLDER SIZE...\n", argv[0]);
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
        const QImage icon = HostIcon::pixmap(size).toImage();
        const QString path = folder.filePath(argument + (png ? QStringLiteral(".png") : QStringLiteral(".pix")));
        QString error;
        if (png && !icon.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        if (!png && !DecodedImage::save(icon, path, &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
