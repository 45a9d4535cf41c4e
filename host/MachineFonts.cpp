#include "MachineFonts.h"

#include <QFontDatabase>
#include <QString>

#include <fontconfig/fontconfig.h>

namespace {
bool &heldFlag()
{
    static bool flag = false;
    return flag;
}

// The file of the machine's default face ("sans-serif"); empty where the
// machine has no font.
QString defaultFaceFile()
{
    QString path;
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("sans-serif"));
    if (!pattern)
        return path;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = QString::fromLocal8Bit(reinterpret_cast<const char *>(file));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}
} // namespace

bool MachineFonts::hold()
{
    if (heldFlag())
        return true;
    FcConfig *config = FcConfigCreate();
    if (!config)
        return false;
    const bool made = FcConfigSetCurrent(config);
    FcConfigDestroy(config); // the current configuration keeps its own reference
    heldFlag() = made;
    return made;
}

void MachineFonts::release()
{
    if (!heldFlag())
        return;
    heldFlag() = false;
    FcConfig *config = FcInitLoadConfigAndFonts();
    if (!config)
        return;
    FcConfigSetCurrent(config);
    FcConfigDestroy(config);
    // Qt lists the fonts once, and lists them anew when an application font
    // is removed (not when one is added): the machine's default face comes
    // and goes as one.
    if (const QString file = defaultFaceFile(); !file.isEmpty()) {
        if (const int id = QFontDatabase::addApplicationFont(file); id >= 0)
            QFontDatabase::removeApplicationFont(id);
    }
}

bool MachineFonts::held()
{
    return heldFlag();
}
