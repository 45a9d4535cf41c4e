/*
 * Assembles the placeholder PNG in memory. Each chunk is written as a big-endian length, a
 * four-letter type, the payload and a CRC. The finished bytes are kept in a function-local static,
 * so every later call returns the same array.
 */
#include "widgets/giphy/TransparentImage.h"

#include <QtEndian>

#include <array>

namespace giphy {

namespace {

void appendUint32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &png, const char *type, const QByteArray &payload)
{
    // The length field counts the payload only, so the empty IEND payload gets a length of 0.
    appendUint32(png, quint32(payload.size()));
    QByteArray typed(type, 4);
    typed.append(payload);
    png.append(typed);
    // The CRC covers the type and the payload but not the length, which is why the two are joined
    // in typed first.
    appendUint32(png, TransparentImage::crc32(typed));
}

QByteArray build()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);

    QByteArray header;
    appendUint32(header, 1); // width
    appendUint32(header, 1); // height
    header.append(char(8));  // bits per channel
    header.append(char(6));  // colour type: RGBA
    header.append(char(0));  // deflate
    header.append(char(0));  // adaptive filtering
    header.append(char(0));  // not interlaced
    appendChunk(png, "IHDR", header);

    // One scan line: filter type 0, then the pixel (0, 0, 0, 0).
    const QByteArray scanLine(5, '\0');
    // qCompress gives the zlib stream after a 4-byte length of its own.
    appendChunk(png, "IDAT", qCompress(scanLine, 9).mid(4));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace

quint32 TransparentImage::crc32(const QByteArray &bytes)
{
    // Each entry is the CRC step for one byte value, built on first call, so the loop below needs
    // one table lookup per byte.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

const QByteArray &TransparentImage::data()
{
    static const QByteArray png = build();
    return png;
}

QPixmap TransparentImage::pixmap()
{
    QPixmap pixmap;
    pixmap.loadFromData(data(), "PNG");
    return pixmap;
}

} // namespace giphy
