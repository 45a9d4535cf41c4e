#include "widgets/AssetImages.h"

#include "widgets/DecodedImage.h"
#include "widgets/ImageFormat.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>
#include <QResource>

namespace {

// The picture as the build decoded it (":/decoded/assets/..." beside
// ":/assets/..."), or a null image where it did not.
QImage decodedAtBuildTime(const QString &path)
{
    if (!path.startsWith(QLatin1String(":/")))
        return {};
    const QResource resource(QStringLiteral(":/decoded/") + path.mid(2));
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return DecodedImage::decode(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    return DecodedImage::decode(resource.uncompressedData());
}

} // namespace

QPixmap AssetImages::pixmap(const QString &path)
{
    // Kept like QPixmap(path) keeps a file's picture: painting it again does
    // not read the file again.
    const QString key = QStringLiteral("ulvo-asset:") + path;
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    if (const QImage decoded = decodedAtBuildTime(path); !decoded.isNull()) {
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
