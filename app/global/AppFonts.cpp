#include "global/AppFonts.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

namespace {

QStringList &registeredFamilies()
{
    static QStringList families;
    return families;
}

bool &registered()
{
    static bool done = false;
    return done;
}

// The font file's bytes: read in place where the resource stores them
// uncompressed (the library holding them stays loaded for the whole run).
QByteArray fontData(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    return resource.uncompressedData();
}

} // namespace

bool AppFonts::install()
{
    if (!registered()) {
        registered() = true;
        QStringList paths;
        QDirIterator files(QStringLiteral(":/fonts"), QDir::Files);
        while (files.hasNext())
            paths.append(files.next());
        paths.sort(); // a fixed order, whatever the resource tree's
        for (const QString &path : std::as_const(paths)) {
            const int id = QFontDatabase::addApplicationFontFromData(fontData(path));
            if (id < 0) {
                qWarning().noquote() << "The font" << path << "could not be loaded";
                continue;
            }
            for (const QString &name : QFontDatabase::applicationFontFamilies(id)) {
                if (!registeredFamilies().contains(name))
                    registeredFamilies().append(name);
            }
        }
    }
    const bool available = registeredFamilies().contains(family());
    if (available)
        QGuiApplication::setFont(font(defaultPixelSize));
    else
        qWarning().noquote() << "The font family" << family() << "is not built in; the machine's fonts draw the text";
    return available;
}

QStringList AppFonts::installedFamilies()
{
    return registeredFamilies();
}

QFont AppFonts::font(int pixelSize, int weight)
{
    QFont font(family());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}
