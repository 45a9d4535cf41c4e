/*
 * Implements FakeCommunity's lookups and its picture source. Each find method scans its vector and
 * returns a pointer to the first match, or null; that pointer stays valid only until the vector
 * next grows. picture() serves an uploaded image stored under the name. Otherwise it draws a
 * landscape for "post_<n>" names or an avatar for names ending "_profile.png", encodes it with
 * FakePng and keeps it in a process-wide cache.
 */
#include "FakeCommunity.h"

#include "FakePng.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>

namespace {

struct Rgb
{
    int r, g, b;
};

// Linear blend from a (t = 0) to b (t = 1), with t clamped to that range and each channel
// truncated to an int. For example, t = 0.5 between 100 and 201 gives 150.
Rgb mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {int(a.r + (b.r - a.r) * t), int(a.g + (b.g - a.g) * t), int(a.b + (b.b - a.b) * t)};
}

// A landscape of sky, sun and two rows of hills; `seed` varies the colours
// and the shapes.
std::string drawScene(int width, int height, unsigned seed)
{
    static const Rgb skies[][2] = {{{120, 170, 230}, {225, 240, 250}},
                                   {{250, 170, 120}, {255, 230, 200}},
                                   {{90, 120, 190}, {200, 210, 240}},
                                   {{150, 200, 190}, {235, 245, 235}}};
    static const Rgb hills[][2] = {{{90, 150, 90}, {50, 110, 70}},
                                   {{170, 140, 90}, {120, 95, 60}},
                                   {{100, 120, 160}, {60, 80, 120}},
                                   {{120, 170, 110}, {80, 130, 90}}};
    // The low two bits of the seed pick the sky and the next two bits pick the hills, so seeds 0
    // to 15 cover all sixteen pairs.
    const auto &sky = skies[seed % 4];
    const auto &hill = hills[(seed / 4) % 4];
    // (seed * 37) % 100 puts the sun between 20% and 79.4% of the width; seed 5 gives 185 % 100 =
    // 85, so sunX = 0.71 * width.
    const double sunX = width * (0.2 + 0.6 * ((seed * 37) % 100) / 100.0);
    const double sunY = height * 0.3;
    const double sunR = std::min(width, height) * 0.09;
    const double phase = seed * 0.7;
    std::string pixels(std::size_t(width) * std::size_t(height) * 3, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            // Each layer overrides the one before: the sky gradient, then the sun disc, then a
            // halo fading from sun colour at sunR to sky at 1.6 sunR. After that come the far
            // hills, 85% hill[0], and last the solid near hills.
            Rgb colour = mix(sky[0], sky[1], double(y) / height);
            const double d = std::hypot(x - sunX, y - sunY);
            if (d < sunR)
                colour = {255, 236, 150};
            else if (d < sunR * 1.6)
                colour = mix({255, 236, 150}, colour, (d - sunR) / (sunR * 0.6));
            // Both ridges are sine waves across the width, the far one near 62% of the height and
            // the near one near 78%; y grows downward, so y > ridge is hill.
            const double far = height * (0.62 + 0.08 * std::sin(u * 5.0 + phase));
            const double near = height * (0.78 + 0.07 * std::sin(u * 3.0 + phase * 1.3 + 1.0));
            if (y > far)
                colour = mix(hill[0], colour, 0.15);
            if (y > near)
                colour = hill[1];
            char *pixel = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
            pixel[0] = char(colour.r);
            pixel[1] = char(colour.g);
            pixel[2] = char(colour.b);
        }
    }
    return FakePng::encode(width, height, pixels, 3);
}

// A round head and shoulders on a coloured square.
std::string drawAvatar(unsigned seed)
{
    constexpr int size = 160;
    static const Rgb backs[] = {{200, 220, 245}, {245, 215, 200}, {210, 235, 210}, {235, 215, 240}, {245, 235, 200}};
    const Rgb back = backs[seed % 5];
    const Rgb figure{110, 120, 150};
    std::string pixels(std::size_t(size) * size * 3, '\0');
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool head = std::hypot(x - 80.0, y - 62.0) < 30.0;
            // The body ellipse is centred on y = 160, one past the last row, so only its upper
            // half shows as shoulders.
            const bool body = std::hypot((x - 80.0) / 56.0, (y - 160.0) / 50.0) < 1.0;
            const Rgb colour = head || body ? figure : back;
            char *pixel = pixels.data() + (std::size_t(y) * size + std::size_t(x)) * 3;
            pixel[0] = char(colour.r);
            pixel[1] = char(colour.g);
            pixel[2] = char(colour.b);
        }
    }
    return FakePng::encode(size, size, pixels, 3);
}

bool endsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

FakePost *FakeCommunity::findPost(int id)
{
    for (auto &post : posts)
        if (post.id == id)
            return &post;
    return nullptr;
}

FakePost *FakeCommunity::findPostByUid(const std::string &uid)
{
    for (auto &post : posts)
        if (post.uid == uid)
            return &post;
    return nullptr;
}

FakeComment *FakeCommunity::findComment(int id)
{
    for (auto &comment : comments)
        if (comment.id == id)
            return &comment;
    return nullptr;
}

const FakeTopic *FakeCommunity::findTopic(int id) const
{
    for (const auto &topic : topics)
        if (topic.id == id)
            return &topic;
    return nullptr;
}

const FakeTopic *FakeCommunity::findTopicByName(const std::string &name) const
{
    for (const auto &topic : topics)
        if (topic.name == name)
            return &topic;
    return nullptr;
}

FakeCommonIssue *FakeCommunity::findCommonIssue(int id)
{
    for (auto &issue : commonIssues)
        if (issue.id == id)
            return &issue;
    return nullptr;
}

int FakeCommunity::commentCount(int postId) const
{
    return int(std::count_if(comments.begin(), comments.end(),
                             [postId](const FakeComment &comment) { return comment.postId == postId; }));
}

std::string FakeCommunity::picture(const std::string &name) const
{
    if (const auto it = pictures.find(name); it != pictures.end())
        return it->second;
    // The cache is static, so every FakeCommunity shares it, and it has its own mutex; each name
    // is drawn once and later calls copy the stored bytes.
    static std::mutex cacheMutex;
    static std::map<std::string, std::string> drawn;
    std::lock_guard lock(cacheMutex);
    if (const auto it = drawn.find(name); it != drawn.end())
        return it->second;
    std::string bytes;
    if (name.rfind("post_", 0) == 0) {
        // strtoul stops at the first non-digit, so the extension is ignored: "post_41.jpg" gives
        // 41 and is still encoded as PNG. A name with no digits gives 0.
        const unsigned number = unsigned(std::strtoul(name.c_str() + 5, nullptr, 10));
        static const int sizes[][2] = {{1200, 800}, {600, 900}, {700, 700}, {480, 320}};
        // number % 4 picks the size, so 41 % 4 = 1 gives 600 by 900.
        bytes = drawScene(sizes[number % 4][0], sizes[number % 4][1], number);
    } else if (endsWith(name, "_profile.png")) {
        // The avatar seed is the standard library's hash of the whole name, so the background
        // colour may differ between library implementations.
        bytes = drawAvatar(unsigned(std::hash<std::string>{}(name)));
    } else {
        // Unknown names return empty and are not cached.
        return {};
    }
    return drawn[name] = bytes;
}
