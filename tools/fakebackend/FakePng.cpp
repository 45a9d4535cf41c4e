/*
 * Builds a PNG file in memory from raw 8-bit RGB or RGBA rows. Each row is Sub-filtered, the rows
 * are deflated together with zlib at its fastest level, and the PNG signature is followed by an
 * IHDR chunk, a single IDAT chunk and an IEND chunk, each written by chunk.
 */
#include "FakePng.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace FakePng {

namespace {

// Writes the value big-endian, most significant byte first, as PNG requires for sizes, lengths and
// CRCs.
void putU32(std::string &out, std::uint32_t value)
{
    out.push_back(char(value >> 24));
    out.push_back(char(value >> 16));
    out.push_back(char(value >> 8));
    out.push_back(char(value));
}

void chunk(std::string &out, const char *type, const std::string &data)
{
    putU32(out, std::uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    // The CRC covers the four type bytes and the data but not the length, which is why type and
    // data are joined first.
    putU32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size()))));
}

} // namespace

std::string encode(int width, int height, const std::string &pixels, int channels)
{
    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
    if ((channels != 3 && channels != 4) || pixels.size() != rowBytes * std::size_t(height))
        throw std::invalid_argument("FakePng::encode: the pixels do not match the size");
    // Each row with the "Sub" filter: neighbouring pixels of drawn pictures
    // differ little, so the rows compress well.
    std::string raw;
    raw.reserve((rowBytes + 1) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // Filter type byte 1 (Sub) opens every row.
        raw.push_back('\1');
        const char *row = pixels.data() + std::size_t(y) * rowBytes;
        // Each byte minus the same channel of the pixel to its left, wrapping modulo 256; the
        // first pixel is stored unchanged, so a red of 200 after 190 is stored as 10.
        for (std::size_t i = 0; i < rowBytes; ++i)
            raw.push_back(char(row[i] - (i >= std::size_t(channels) ? row[i - channels] : 0)));
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(compressed.data()), &size, reinterpret_cast<const Bytef *>(raw.data()),
                  uLong(raw.size()), Z_BEST_SPEED)
        != Z_OK)
        throw std::runtime_error("FakePng::encode: compression failed");
    // compress2 has replaced size with the bytes actually written, so the unused tail of the bound
    // is dropped.
    compressed.resize(size);

    std::string header;
    putU32(header, std::uint32_t(width));
    putU32(header, std::uint32_t(height));
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), then compression, filter and interlace methods
    // 0.
    header += {char(8), char(channels == 4 ? 6 : 2), char(0), char(0), char(0)};

    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", compressed);
    chunk(png, "IEND", {});
    return png;
}

} // namespace FakePng
