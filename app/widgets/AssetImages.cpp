#include "widgets/AssetImages.h"

#include "widgets/DecodedImage.h"
#include "widgets/ImageFormat.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>

QPixmap AssetImages::pixmap(const QString &path)
{
    // Kept like QPixmap(path) keeps a file's picture: painting it again does
    // not read the file again.
    const QString key = QStringLiteral("ulvo-asset:") + path;
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    // As the build decoded it: ":/decoded/assets/..." beside ":/assets/...".
    const QImage decoded = path.startsWith(QLatin1String(":/"))
                               ? DecodedImage::fromResource(QStringLiteral(":/decoded/") + path.mid(2))
                               : QImage();
    if (!decoded.isNull()) {
        picture = QPixmap::fromImage(decoded);
    } else {
        QImageReader reader(path);
        ImageFormat::readAs(reader, QFileInfo(path).suffix().toLower().toLatin1());
        picture = QPixmap::fromImage(reader.read());
    }
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}
