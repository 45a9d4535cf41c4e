// Draws the window's first title at build time, with the face the program
// ships, at each screen scale TitleText carries (TitleText::carried() takes
// them as they are; DecodedImage):
//
//   ulvo-draw-title-text FONT_FILE FOLDER SCALE...
//       (writes FOLDER/SCALE-active.pix and FOLDER/SCALE-inactive.pix)
//
// The font is the application font the program sets (AppFonts) with the
// title's size and weight (TitleText::font).

#include "TitleText.h"
#include "global/AppFonts.h"
#include "widgets/DecodedImage.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts need one (run it offscreen)
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: %s FONT_FILE FOLDER SCALE...\n", argv[0]);
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(arguments.at(1));
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(AppFonts::family())) {
        std::fprintf(stderr, "%s is not a face of %s\n", qPrintable(arguments.at(1)), qPrintable(AppFonts::family()));
        return 1;
    }
    const QDir folder(arguments.at(2));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    const QFont font = TitleText::font(AppFonts::font(AppFonts::defaultPixelSize));
    for (const QString &argument : arguments.mid(3)) {
        bool isNumber = false;
        const int scale = argument.toInt(&isNumber);
        if (!isNumber || scale <= 0) {
            std::fprintf(stderr, "not a scale: %s\n", qPrintable(argument));
            return 2;
        }
        for (const bool active : {true, false}) {
            const QString path = folder.filePath(argument + (active ? "-active.pix" : "-inactive.pix"));
            QString error;
            if (!DecodedImage::save(TitleText::draw(TitleText::firstTitle(), font, scale / 100.0, active), path,
                                    &error)) {
                std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
                return 1;
            }
        }
    }
    return 0;
}
