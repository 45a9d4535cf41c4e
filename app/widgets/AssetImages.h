#pragma once

// Pictures shipped with the program (":/assets/images/..."), read with the
// format their suffix names (ImageFormat). Qt otherwise loads every
// image-format plugin to ask each whether it reads the file, even for a PNG,
// which it reads itself: a dozen libraries loaded for the splash screen's
// logo. The pictures of the first frame are decoded by the build
// (DecodedImage) and taken as they are, with no reader at all. Read once: the
// picture is kept in Qt's pixmap cache, as QPixmap(path) keeps it.

#include <QPixmap>
#include <QString>

class AssetImages
{
public:
    AssetImages() = delete;

    // A null pixmap when the file is missing or not of its suffix's format.
    static QPixmap pixmap(const QString &path);
};
