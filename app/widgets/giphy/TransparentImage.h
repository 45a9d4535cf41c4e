#pragma once

// The placeholder a picker cell shows until its picture has arrived: a PNG
// of one fully transparent pixel (8-bit RGBA, not interlaced), made in
// memory of the signature and the IHDR, IDAT and IEND chunks, each with its
// CRC. Built once, at first use.

#include <QByteArray>
#include <QPixmap>

namespace giphy {

class TransparentImage
{
public:
    TransparentImage() = delete;

    static const QByteArray &data();
    static QPixmap pixmap();

    // The CRC-32 of PNG chunks (and of zlib): polynomial 0xEDB88320.
    static quint32 crc32(const QByteArray &bytes);
};

} // namespace giphy
