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

// The font file's bytes: read in place where the resource stores them
// uncompressed (the library holding them stays loaded for the whole run).
QByteArray fontData(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    return resource.uncompressedData();
}

// Registers a font file of the resources (once).
void registerFile(const QString &path)
{
    static QStringList done;
    if (done.contains(path))
        return;
    done.append(path);
    const int id = QFontDatabase::addApplicationFontFromData(fontData(path));
    if (id < 0) {
        qWarning().noquote() << "The font" << path << "could not be loaded";
        return;
    }
    for (const QString &name : QFontDatabase::applicationFontFamilies(id)) {
        if (!registeredFamilies().contains(name))
            registeredFamilies().append(name);
    }
}

// Registers every font file directly inside a resource folder (once per
// folder), in the order of their names.
void registerFolder(const QString &folder)
{
    static QStringList done;
    if (done.contains(folder))
        return;
    done.append(folder);
    QStringList paths;
    QDirIterator files(folder, QDir::Files);
    while (files.hasNext())
        paths.append(files.next());
    paths.sort(); // a fixed order, whatever the resource tree's
    for (const QString &path : std::as_const(paths))
        registerFile(path);
}

// Makes the screens' family the application font, where it is there.
bool setApplicationFont()
{
    const bool available = registeredFamilies().contains(AppFonts::family());
    if (available)
        QGuiApplication::setFont(AppFonts::font(AppFonts::defaultPixelSize));
    else
        qWarning().noquote() << "The font family" << AppFonts::family()
                             << "is not built in; the machine's fonts draw the text";
    return available;
}

} // namespace

bool AppFonts::install()
{
    registerFolder(QStringLiteral(":/fonts"));
    return setApplicationFont();
}

bool AppFonts::installFirstFrameFace()
{
    // Each face costs a read of the whole file by FreeType and fontconfig.
    registerFile(QStringLiteral(":/fonts/Inter-SemiBold.otf"));
    return setApplicationFont();
}

bool AppFonts::installEmoji()
{
    registerFolder(QStringLiteral(":/fonts/emoji"));
    return registeredFamilies().contains(emojiFamily());
}

QStringList AppFonts::installedFamilies()
{
    return registeredFamilies();
}

QFont AppFonts::font(int pixelSize, int weight)
{
    QFont font(family());
    font.setFamilies(families());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}
