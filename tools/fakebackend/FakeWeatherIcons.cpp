/*
 * Renders weather icons as 100 × 100 RGBA pictures and encodes each one to PNG on first request.
 * Shapes are closures that return a signed distance and are combined by unite, subtract and grow.
 * Canvas::fill samples a shape at every pixel centre and blends by coverage, so later fills paint
 * over earlier ones and every draw helper depends on its call order. draw picks a layout from a
 * code's first two characters and the sun or moon from its third. png caches each known code's
 * bytes under a mutex.
 */
#include "FakeWeatherIcons.h"

#include "FakePng.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

// A tiny painter over signed distances: each shape is a function giving the
// distance of a point from its edge (negative inside); the painter fills it
// with one pixel of anti-aliasing.

namespace FakeWeatherIcons {

namespace {

// Side of the canvas in pixels; every shape coordinate below is in these pixels.
constexpr int kSize = 100;

struct Colour
{
    float r, g, b, a;
};

// Splits 0xRRGGBB into channels in 0–1, with alpha given separately.
Colour rgb(unsigned hex, float alpha = 1.0f)
{
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}

using Shape = std::function<float(float, float)>;

class Canvas
{
public:
    // Starts fully transparent, so pixels that no shape covers stay transparent in the PNG.
    Canvas()
        : m_pixels(kSize * kSize, Colour{0, 0, 0, 0})
    {
    }

    // Sampling at (x - dx, y - dy) moves the shape right by dx and down by dy.
    void fill(const Shape &shape, Colour colour, float dx = 0, float dy = 0)
    {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float d = shape(x + 0.5f - dx, y + 0.5f - dy);
                // Coverage ramps over one pixel: d <= -0.5 gives 1, d >= 0.5 gives 0, and a pixel
                // centre exactly on the edge gets 0.5.
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage > 0)
                    blend(m_pixels[y * kSize + x], colour, coverage);
            }
        }
    }

    // Straight (not premultiplied) RGBA bytes, row by row.
    std::string bytes() const
    {
        std::string out;
        out.reserve(kSize * kSize * 4);
        for (const Colour &c : m_pixels) {
            out.push_back(char(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255)));
            out.push_back(char(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255)));
            out.push_back(char(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255)));
            out.push_back(char(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255)));
        }
        return out;
    }

private:
    // Source-over in straight alpha: the new alpha is a + dstA(1 - a), and each channel is the
    // alpha-weighted sum divided by it, e.g. an opaque colour at half coverage over a transparent
    // pixel gives alpha 0.5 with the colour unchanged.
    static void blend(Colour &dst, Colour src, float coverage)
    {
        const float a = src.a * coverage;
        const float outA = a + dst.a * (1 - a);
        // outA is zero only when both alphas are zero; returning leaves the pixel and avoids a
        // division by zero.
        if (outA <= 0)
            return;
        dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / outA;
        dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / outA;
        dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / outA;
        dst.a = outA;
    }

    std::vector<Colour> m_pixels;
};

// --- Shapes -------------------------------------------------------------------

Shape circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape capsule(float ax, float ay, float bx, float by, float r)
{
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
        // t projects the point onto the segment from a to b and is clamped to its ends, which
        // makes the ends round.
        const float t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        return std::hypot(px - vx * t, py - vy * t) - r;
    };
}

// hx and hy are the half sizes of the rectangle shrunk by r, and subtracting r rounds the corners,
// e.g. cloud's 58 × 14 box with r 7 has hy 0 and becomes a stadium.
Shape roundedRect(float left, float top, float right, float bottom, float r)
{
    return [=](float x, float y) {
        const float cx = (left + right) / 2, cy = (top + bottom) / 2;
        const float hx = (right - left) / 2 - r, hy = (bottom - top) / 2 - r;
        const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        // Outside, the distance is measured to the nearest corner or side; inside, the larger
        // negative axis term gives the distance to the nearest side.
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Shape polygon(std::vector<std::array<float, 2>> points)
{
    return [points = std::move(points)](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        // j trails i, starting at the last point, so the edge from the last point back to the
        // first closes the polygon.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto &a = points[j];
            const auto &b = points[i];
            const float vx = b[0] - a[0], vy = b[1] - a[1];
            const float t = std::clamp(((x - a[0]) * vx + (y - a[1]) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
            best = std::min(best, std::hypot(x - a[0] - vx * t, y - a[1] - vy * t));
            // Even-odd rule: each edge that straddles the point's row and crosses it to the right
            // flips inside; the half-open test counts a shared vertex once.
            if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape unite(std::vector<Shape> shapes)
{
    return [shapes = std::move(shapes)](float x, float y) {
        // 1e9 means an empty list covers no pixel.
        float d = 1e9f;
        for (const Shape &s : shapes)
            d = std::min(d, s(x, y));
        return d;
    };
}

Shape subtract(Shape a, Shape b)
{
    // max(a, -b) is inside only where a is inside and b is outside.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape grow(Shape s, float by)
{
    return [=](float x, float y) { return s(x, y) - by; };
}

// A cloud whose body spans [x, x + 60 * scale] and sits on y + 30 * scale.
Shape cloud(float x, float y, float scale)
{
    // Offsets are in a 60-unit layout that is scaled and then moved to (x, y), e.g. scale 1 at
    // (19, 30) puts the middle circle at (50, 40) with radius 15.
    auto at = [&](float px, float py) { return std::array<float, 2>{x + px * scale, y + py * scale}; };
    const auto c1 = at(14, 18), c2 = at(31, 10), c3 = at(47, 19);
    const auto r0 = at(2, 16), r1 = at(60, 30);
    return unite({circle(c1[0], c1[1], 11 * scale), circle(c2[0], c2[1], 15 * scale), circle(c3[0], c3[1], 11 * scale),
                  roundedRect(r0[0], r0[1], r1[0], r1[1], 7 * scale)});
}

// --- Pieces of the pictures ---------------------------------------------------

const Colour kSun = rgb(0xFFB627);
const Colour kSunRay = rgb(0xFFC94D);
const Colour kMoon = rgb(0xF3D37A);
const Colour kCloud = rgb(0xD5DEE9);
const Colour kCloudEdge = rgb(0x9AA9BC);
const Colour kDarkCloud = rgb(0x8795A8);
const Colour kDarkCloudEdge = rgb(0x5E6B7D);
const Colour kRain = rgb(0x3D8BFD);
const Colour kSnow = rgb(0x7FB8F0);
const Colour kBolt = rgb(0xFFC21A);
const Colour kMist = rgb(0xA3AFBF);

void drawSun(Canvas &canvas, float cx, float cy, float r)
{
    // Eight rays 45° apart, each running from r + 5 to r + 11 from the centre, so a gap is left
    // around the disc.
    for (int i = 0; i < 8; ++i) {
        const float angle = float(i) * 3.14159265f / 4;
        const float c = std::cos(angle), s = std::sin(angle);
        canvas.fill(capsule(cx + c * (r + 5), cy + s * (r + 5), cx + c * (r + 11), cy + s * (r + 11), 2.4f), kSunRay);
    }
    canvas.fill(circle(cx, cy, r), kSun);
}

void drawMoon(Canvas &canvas, float cx, float cy, float r)
{
    // A crescent: the disc minus a disc 0.85 times as large, shifted right and up.
    canvas.fill(subtract(circle(cx, cy, r), circle(cx + r * 0.55f, cy - r * 0.45f, r * 0.85f)), kMoon);
}

void drawSky(Canvas &canvas, bool day, float cx, float cy, float r)
{
    if (day)
        drawSun(canvas, cx, cy, r);
    else
        drawMoon(canvas, cx, cy, r + 4);
}

void drawCloud(Canvas &canvas, float x, float y, float scale, bool dark = false)
{
    const Shape body = cloud(x, y, scale);
    // The fill order matters: the shadow sits 2.5 px lower, the edge colour grows the body by 1.6
    // px, and the body on top leaves a 1.6 px outline.
    canvas.fill(body, rgb(0x000000, 0.10f), 0, 2.5f); // soft shadow
    canvas.fill(grow(body, 1.6f), dark ? kDarkCloudEdge : kCloudEdge);
    canvas.fill(body, dark ? kDarkCloud : kCloud);
}

void drawDrops(Canvas &canvas, int count, float left, float top)
{
    // Drops lie 14 px apart, and each one slants with its top 4 px right of its bottom.
    for (int i = 0; i < count; ++i) {
        const float x = left + i * 14.0f;
        canvas.fill(capsule(x + 4, top, x, top + 11, 2.3f), kRain);
    }
}

void drawFlakes(Canvas &canvas, float left, float top)
{
    for (int i = 0; i < 3; ++i) {
        // Three flakes 15 px apart, with the middle one 6 px lower; three bars 60° apart make six
        // arms of length 5.
        const float x = left + i * 15.0f, y = top + (i % 2) * 6.0f;
        for (int k = 0; k < 3; ++k) {
            const float angle = float(k) * 3.14159265f / 3;
            const float c = std::cos(angle) * 5, s = std::sin(angle) * 5;
            canvas.fill(capsule(x - c, y - s, x + c, y + s, 1.4f), kSnow);
        }
    }
}

std::string draw(const std::string &code)
{
    Canvas canvas;
    // Only a three-character code ending in 'd' is day; 'n' or any other ending gives the moon, so
    // "01x" draws as night.
    const bool day = code.size() == 3 && code[2] == 'd';
    const std::string kind = code.substr(0, 2);
    if (kind == "01") {
        drawSky(canvas, day, 50, 50, 19);
    } else if (kind == "02") {
        drawSky(canvas, day, 38, 38, 14);
        drawCloud(canvas, 30, 44, 0.95f);
    } else if (kind == "03") {
        drawCloud(canvas, 19, 30, 1.05f);
    } else if (kind == "04") {
        drawCloud(canvas, 32, 22, 0.85f, true);
        drawCloud(canvas, 14, 38, 1.0f);
    } else if (kind == "09") {
        drawCloud(canvas, 19, 18, 1.05f, true);
        drawDrops(canvas, 4, 28, 60);
    } else if (kind == "10") {
        drawSky(canvas, day, 36, 30, 13);
        drawCloud(canvas, 24, 30, 0.95f);
        drawDrops(canvas, 3, 38, 68);
    } else if (kind == "11") {
        drawCloud(canvas, 19, 16, 1.05f, true);
        // The bolt is drawn after the cloud, so it overlaps the cloud's lower part.
        canvas.fill(polygon({{54, 52}, {40, 74}, {50, 74}, {44, 92}, {64, 66}, {53, 66}, {60, 52}}), kBolt);
    } else if (kind == "13") {
        drawCloud(canvas, 19, 18, 1.05f);
        drawFlakes(canvas, 35, 66);
    } else if (kind == "50") {
        for (int i = 0; i < 4; ++i) {
            const float y = 32 + i * 12.0f;
            // Each mist line is 48 px long, and odd lines are shifted 8 px to the right.
            const float inset = (i % 2) ? 8 : 0;
            canvas.fill(capsule(22 + inset, y, 78 - (8 - inset), y, 3.2f), kMist);
        }
    } else {
        return {};
    }
    return canvas.bytes();
}

} // namespace

const std::vector<std::string> &codes()
{
    // Built on the first call: 9 kinds × 2 = 18 codes, with each day code before its night code.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list;
        for (const char *kind : {"01", "02", "03", "04", "09", "10", "11", "13", "50"})
            for (const char *time : {"d", "n"})
                list.push_back(std::string(kind) + time);
        return list;
    }();
    return all;
}

std::string png(const std::string &code)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> cache;
    // The lock is held while drawing too, so each known code is drawn once and other requests wait
    // meanwhile. Unknown codes are not cached and are drawn again on every call.
    std::lock_guard lock(mutex);
    if (const auto it = cache.find(code); it != cache.end())
        return it->second;
    const std::string rgba = draw(code);
    if (rgba.empty())
        return {};
    // Four channels, matching the RGBA layout of Canvas::bytes.
    return cache[code] = FakePng::encode(kSize, kSize, rgba, 4);
}

} // namespace FakeWeatherIcons
