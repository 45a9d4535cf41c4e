/*
 * Draws small looping animations as frames of palette indices and encodes them as GIF89a bytes in
 * memory. animated() picks a colour scheme, builds a five-colour palette and renders six frames of
 * a moving circle, a rotating star or a face. encode() writes the header, a global colour table
 * and a looping extension, then a control block and an image for each frame. compress() turns each
 * image's pixels into LZW codes, and CodeWriter packs those codes into bytes and then into
 * length-prefixed sub-blocks, with one flushInto per image.
 */
#include "FakeGifs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace FakeGifs {

namespace {

constexpr double kPi = 3.14159265358979323846;

void putByte(std::string &out, int value)
{
    // Only the low eight bits are kept, so callers may pass wider values and shift them down, as
    // putWord does.
    out.push_back(char(value & 0xFF));
}

// GIF stores 16-bit numbers little-endian, low byte first: 300 gives 0x2C and then 0x01.
void putWord(std::string &out, int value)
{
    putByte(out, value);
    putByte(out, value >> 8);
}

// LZW codes packed least significant bit first, cut into sub-blocks.
class CodeWriter
{
public:
    void write(int code, int size)
    {
        // Codes are at most 12 bits and fewer than 8 bits stay pending between calls, so the
        // 32-bit buffer never holds more than 19 bits.
        m_bits |= std::uint32_t(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            m_bytes.push_back(std::uint8_t(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    // Pads the last partial byte with zero bits and splits the bytes into blocks of at most 255,
    // each preceded by its length, ending with a zero-length block; 600 bytes become blocks of
    // 255, 255 and 90. The writer is then empty and ready for the next image.
    void flushInto(std::string &out)
    {
        if (m_count > 0)
            m_bytes.push_back(std::uint8_t(m_bits & 0xFF));
        m_bits = 0;
        m_count = 0;
        for (std::size_t i = 0; i < m_bytes.size(); i += 255) {
            const std::size_t n = std::min<std::size_t>(255, m_bytes.size() - i);
            putByte(out, int(n));
            out.append(reinterpret_cast<const char *>(m_bytes.data() + i), n);
        }
        putByte(out, 0);
        m_bytes.clear();
    }

private:
    std::uint32_t m_bits = 0;
    int m_count = 0;
    std::vector<std::uint8_t> m_bytes;
};

// LZW: table maps a known string (its code) plus one more index to the code of the longer string.
// With minCodeSize 3, clear is 8, end is 9, the first new string gets 10, and codes stay 4 bits
// wide until 16 is assigned.
void compress(std::string &out, const std::vector<std::uint8_t> &pixels, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int codeSize = minCodeSize + 1;
    int maxCode = end;
    std::map<std::pair<int, int>, int> table;
    CodeWriter writer;
    writer.write(clear, codeSize);
    // -1 means no string is being built yet, so the first index starts one; an empty frame emits
    // only the clear and end codes.
    int current = -1;
    for (std::uint8_t value : pixels) {
        if (current < 0) {
            current = value;
            continue;
        }
        const auto found = table.find({current, value});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        // Emits the longest match and adds the string one index longer; the width grows once the
        // newest code no longer fits in the current width.
        writer.write(current, codeSize);
        table[{current, value}] = ++maxCode;
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // 4095 is the largest 12-bit code, so a clear code resets the table and codes never exceed
        // 12 bits.
        if (maxCode == 4095) {
            writer.write(clear, codeSize);
            table.clear();
            codeSize = minCodeSize + 1;
            maxCode = end;
        }
        current = value;
    }
    if (current >= 0)
        writer.write(current, codeSize);
    writer.write(end, codeSize);
    // The image data starts with the minimum code size byte, followed by the sub-blocks.
    putByte(out, minCodeSize);
    writer.flushInto(out);
}

// Three RGB colours used together; animated() also derives a darker stripe colour from background.
struct Scheme
{
    std::array<std::uint8_t, 3> background;
    std::array<std::uint8_t, 3> shape;
    std::array<std::uint8_t, 3> accent;
};

const std::array<Scheme, 6> kSchemes{{
    {{0x44, 0x4C, 0x85}, {0xFF, 0xC1, 0x07}, {0xFF, 0xFF, 0xFF}},
    {{0x00, 0x96, 0x88}, {0xFF, 0xFF, 0xFF}, {0xFF, 0x57, 0x22}},
    {{0xE9, 0x1E, 0x63}, {0xFF, 0xEB, 0x3B}, {0x21, 0x21, 0x21}},
    {{0x3F, 0x51, 0xB5}, {0x8B, 0xC3, 0x4A}, {0xFF, 0xFF, 0xFF}},
    {{0xFF, 0x98, 0x00}, {0x67, 0x3A, 0xB7}, {0xFF, 0xFF, 0xFF}},
    {{0x60, 0x7D, 0x8B}, {0xF4, 0x43, 0x36}, {0xFF, 0xEB, 0x3B}},
}};

} // namespace

std::string encode(int width, int height, const std::vector<std::uint8_t> &palette,
                   const std::vector<std::vector<std::uint8_t>> &frames, bool transparent, int delayCs)
{
    // The colour table holds a power of two entries, at least 4.
    int bits = 2;
    // Grows the table until it covers every triple given, capped at 256 entries: five colours (15
    // bytes) stop at bits 3, giving eight entries with three padded black. Triples beyond 256 are
    // not written.
    while ((1 << bits) * 3 < int(palette.size()) && bits < 8)
        ++bits;
    std::string out = "GIF89a";
    putWord(out, width);
    putWord(out, height);
    // The low bits encode a table of 2^(n+1) entries, hence bits - 1.
    putByte(out, 0x80 | 0x70 | (bits - 1)); // global table, 8-bit colour resolution
    putByte(out, 0);                        // background colour
    putByte(out, 0);                        // square pixels
    for (int i = 0; i < (1 << bits) * 3; ++i)
        putByte(out, i < int(palette.size()) ? palette[std::size_t(i)] : 0);
    // Loop for ever.
    out += "\x21\xFF\x0BNETSCAPE2.0";
    // Sub-block of three bytes: sub-block id 1 and a zero loop count, then the terminator.
    putByte(out, 3);
    putByte(out, 1);
    putWord(out, 0);
    putByte(out, 0);
    for (const auto &frame : frames) {
        // Graphic control extension: four data bytes (flags, delay and transparent index 0), then
        // a terminator.
        out += "\x21\xF9";
        putByte(out, 4);
        putByte(out, (2 << 2) | (transparent ? 1 : 0)); // restore to background
        putWord(out, delayCs);
        putByte(out, 0);
        putByte(out, 0);
        // Image descriptor: each frame covers the whole canvas from 0,0, uses the global table and
        // is not interlaced.
        putByte(out, 0x2C);
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, width);
        putWord(out, height);
        putByte(out, 0);
        // The LZW minimum code size equals the table's bits, which start at 2.
        compress(out, frame, bits);
    }
    // Trailer byte that ends the file.
    putByte(out, 0x3B);
    return out;
}

std::string animated(Kind kind, int width, int height, int variant)
{
    // Keeps every image between 4x4 and 400x400, so the frame buffers stay small.
    width = std::clamp(width, 4, 400);
    height = std::clamp(height, 4, 400);
    // The absolute value lets negative variants pick a scheme too: -7 and 7 both give scheme 1.
    const Scheme &scheme = kSchemes[std::size_t(std::abs(variant)) % kSchemes.size()];
    // 0 background (transparent for stickers and emoji), 1 shape, 2 accent,
    // 3 a darker background for the stripes, 4 outline.
    std::vector<std::uint8_t> palette;
    auto add = [&palette](std::array<std::uint8_t, 3> c) { palette.insert(palette.end(), c.begin(), c.end()); };
    add(kind == Kind::Gif ? scheme.background : std::array<std::uint8_t, 3>{0, 0, 0});
    add(kind == Kind::Emoji ? std::array<std::uint8_t, 3>{0xFF, 0xCC, 0x33} : scheme.shape);
    add(kind == Kind::Emoji ? std::array<std::uint8_t, 3>{0x3E, 0x27, 0x23} : scheme.accent);
    // Each channel is scaled by 3/4 with integer division; 200 becomes 150.
    add({std::uint8_t(scheme.background[0] * 3 / 4), std::uint8_t(scheme.background[1] * 3 / 4),
         std::uint8_t(scheme.background[2] * 3 / 4)});
    add({0x21, 0x21, 0x21});
    const bool transparent = kind != Kind::Gif;

    constexpr int frameCount = 6;
    std::vector<std::vector<std::uint8_t>> frames;
    frames.reserve(frameCount);
    const double side = std::min(width, height);
    for (int f = 0; f < frameCount; ++f) {
        std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height), 0);
        // Six frames span one full turn of phase. With a 12 cs delay, one loop lasts 0.72 s.
        const double phase = 2 * kPi * f / frameCount;
        double cx = width / 2.0;
        double cy = height / 2.0;
        double radius = side * 0.3;
        if (kind == Kind::Gif) {
            // x goes round once per cycle and y twice, tracing a looped path; variant shifts the
            // starting point.
            cx = width * (0.5 + 0.3 * std::cos(phase + variant));
            cy = height * (0.5 + 0.25 * std::sin(2 * phase));
            radius = side * 0.22;
        } else if (kind == Kind::Sticker) {
            // The radius breathes between 0.28 and 0.40 of the shorter side.
            radius = side * (0.34 + 0.06 * std::sin(phase));
        } else {
            // The face bobs up and down by 5% of the shorter side.
            cy = height / 2.0 + side * 0.05 * std::sin(phase);
            radius = side * 0.42;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t value = 0;
                // Diagonal bands 10 pixels wide; adding 4 per frame shifts them along the
                // diagonal.
                if (kind == Kind::Gif && ((x + y + f * 4) / 10) % 2 == 0)
                    value = 3; // moving stripes
                // Distances are measured from the pixel's centre, hence the + 0.5.
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                const double distance = std::sqrt(dx * dx + dy * dy);
                if (kind == Kind::Sticker) {
                    // A star that breathes.
                    const double angle = std::atan2(dy, dx) + phase / 3;
                    // Five lobes whose edge swings between 0.3 and 1.0 of the radius. With side
                    // 100 at frame 0, the radius is 34, the edge reaches 34 at angle 0 and drops
                    // to 10.2 between lobes. The phase/3 term turns the star as frames advance.
                    const double edge = radius * (0.65 + 0.35 * std::cos(5 * angle));
                    if (distance <= edge)
                        value = distance > edge - 2 ? 4 : 1;
                } else if (distance <= radius) {
                    // A ring about 1.5 pixels wide inside the circle is outline; the rest is fill
                    // unless a feature below replaces it.
                    value = distance > radius - 1.5 ? 4 : 1;
                    if (kind == Kind::Emoji) {
                        // Eyes and a smile.
                        const double ex = std::abs(dx) - radius * 0.35;
                        const double ey = dy + radius * 0.25;
                        // Eyes are centred at ±0.35 r across and 0.25 r above the centre, each
                        // about 0.11 r in radius (the square root of 0.012).
                        if (ex * ex + ey * ey < radius * radius * 0.012)
                            value = 2;
                        const double smile = std::abs(distance - radius * 0.55);
                        // A band 0.14 r wide around a circle of 0.55 r, kept only more than 0.15 r
                        // below the centre, forms the smile.
                        if (dy > radius * 0.15 && smile < radius * 0.07)
                            value = 2;
                    } else if (distance < radius * 0.35) {
                        // Only the Gif kind reaches this branch: an accent disc of 0.35 r at the
                        // circle's centre.
                        value = 2;
                    }
                }
                pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = value;
            }
        }
        frames.push_back(std::move(pixels));
    }
    // Stickers and emoji make index 0 transparent; each frame shows for 12 hundredths of a second.
    return encode(width, height, palette, frames, transparent, 12);
}

} // namespace FakeGifs
