/*
 * Stores and reads images as raw 32-bit pixels behind a small header: the magic bytes, a
 * byte-order marker, the width, the height and the QImage format number. encode and save write
 * that layout. decode checks every header field and the exact size before copying the rows into a
 * new QImage, and fromResource passes a Qt resource's bytes to decode. Only ARGB32 premultiplied
 * and RGB32 images pass in either direction.
 */
#include "widgets/DecodedImage.h"

#include <QFile>
#include <QResource>

#include <cstring>

namespace {

// The header is copied to and from the bytes as it is, so its layout in memory is the layout that
// is stored.
struct DecodedHeader
{
    char magic[8];
    quint32 byteOrder;
    quint32 width;
    quint32 height;
    quint32 format;
};

constexpr char DecodedMagic[8] = {'U', 'L', 'V', 'O', 'P', 'I', 'X', '1'};
// The marker is written in the machine's byte order, so data written with the other byte order
// reads as a different value and is refused.
constexpr quint32 DecodedByteOrder = 0x01020304;

bool decodedFormatKnown(quint32 format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

} // namespace

QByteArray DecodedImage::encode(const QImage &image)
{
    // A null image or any other format yields an empty array, which save reports as an error.
    if (image.isNull() || !decodedFormatKnown(image.format()))
        return {};
    DecodedHeader header{};
    std::memcpy(header.magic, DecodedMagic, sizeof DecodedMagic);
    header.byteOrder = DecodedByteOrder;
    header.width = quint32(image.width());
    header.height = quint32(image.height());
    header.format = quint32(image.format());
    // Each pixel takes four bytes, and only width * 4 bytes of each scan line are copied, so any
    // padding at the end of a line is left out. A 100 x 50 image stores 400-byte rows, 20000 bytes
    // after the header.
    const qsizetype row = qsizetype(image.width()) * 4;
    QByteArray data(qsizetype(sizeof header) + row * image.height(), Qt::Uninitialized);
    std::memcpy(data.data(), &header, sizeof header);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(data.data() + sizeof header + row * y, image.constScanLine(y), size_t(row));
    return data;
}

bool DecodedImage::save(const QImage &image, const QString &path, QString *error)
{
    const QByteArray data = encode(image);
    if (data.isEmpty()) {
        *error = QStringLiteral("the picture cannot be stored as pixels (no picture, or not 32 bits a pixel)");
        return false;
    }
    QFile output(path);
    if (!output.open(QIODevice::WriteOnly) || output.write(data) != data.size()) {
        *error = output.errorString();
        return false;
    }
    return true;
}

QImage DecodedImage::decode(const QByteArray &data)
{
    DecodedHeader header{};
    // Data too short to hold a header is refused before the header is read.
    if (data.size() < qsizetype(sizeof header))
        return {};
    std::memcpy(&header, data.constData(), sizeof header);
    // The data is refused unless the magic, byte order and format all match and each side is
    // between 1 and 16384.
    if (std::memcmp(header.magic, DecodedMagic, sizeof DecodedMagic) != 0 || header.byteOrder != DecodedByteOrder ||
        !decodedFormatKnown(header.format) || header.width == 0 || header.height == 0 || header.width > 16384 ||
        header.height > 16384)
        return {};
    const qsizetype row = qsizetype(header.width) * 4;
    // The size must match exactly: the header plus width * 4 * height bytes, no more and no less.
    if (data.size() != qsizetype(sizeof header) + row * qsizetype(header.height))
        return {};
    // Copied row by row: the resource's bytes need not be aligned as QImage
    // wants them.
    QImage image(int(header.width), int(header.height), QImage::Format(header.format));
    // Allocating the QImage can fail, which leaves a null image.
    if (image.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), data.constData() + sizeof header + row * y, size_t(row));
    return image;
}

QImage DecodedImage::fromResource(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return decode(QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    // A compressed resource is unpacked into a new array before decoding.
    return decode(resource.uncompressedData());
}
