/*
 * Serves GIF list and search routes from fixed item lists built from a word list, plus a media
 * route that draws each picture on request. answer filters items by q, pages them, and writes each
 * one as several renditions. Each rendition URL points back at this server's media route and
 * carries the item's kind, number and size. media reads those back, clamps the size, and caches
 * the GIF per key, so one URL always returns the same bytes.
 */
#include "FakeBackend.h"
#include "FakeGifs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A stand-in for the GIPHY web service under the paths of the real one (the
// app reaches it through ULVO_GIPHY_BASE_URL, which the demo and the tests
// point here): trending lists and search for GIFs and stickers, the emoji
// collection, paged with limit and offset, and the pictures themselves,
// small animated GIFs drawn here. Any API key is taken.
//
// Items are made up from a word list: searching finds the items whose
// title holds the words asked for.

namespace {

using FakeGifs::Kind;

// number is the item's index in its list; together with kind, it reaches FakeGifs::animated
// through the media URL.
struct FakeItem
{
    Kind kind;
    int number;
    std::string title;
    int width;  // of the original
    int height;
};

const std::array<const char *, 30> kWords{
    "happy",   "thank you", "hug",      "wave",    "cat",     "dog",    "heart",    "coffee",
    "sleepy",  "celebrate", "dance",    "yes",     "no",      "wow",    "love",     "good morning",
    "good night", "cheers", "strong",   "relax",   "walk",    "rain",   "sunshine", "laugh",
    "thumbs up", "high five", "get well", "support", "breathe", "smile",
};

// Sizes of the originals: several shapes, so that the columns differ.
const std::array<std::pair<int, int>, 6> kShapes{{{480, 270}, {480, 360}, {400, 400}, {360, 480}, {500, 250}, {300, 400}}};

// Item i takes word i mod 30, and from i = 30 a second word (11i + 3) mod 30 is added, e.g. item
// 31 becomes "thank you love".
std::vector<FakeItem> makeItems(Kind kind, int count)
{
    std::vector<FakeItem> items;
    for (int i = 0; i < count; ++i) {
        // Since 7 ≡ 1 mod 6, i·7 mod 6 equals i mod 6, so GIF shapes cycle in list order; stickers
        // and emoji are all 320 square.
        const auto shape = kind == Kind::Gif ? kShapes[std::size_t(i * 7 % int(kShapes.size()))]
                                             : std::pair<int, int>{320, 320};
        std::string title = std::string(kWords[std::size_t(i % int(kWords.size()))]);
        if (i >= int(kWords.size()))
            title += " " + std::string(kWords[std::size_t((i * 11 + 3) % int(kWords.size()))]);
        items.push_back({kind, i, title, shape.first, shape.second});
    }
    return items;
}

const std::vector<FakeItem> &items(Kind kind)
{
    // The lists are built on first use and then shared read-only by every request.
    static const std::vector<FakeItem> gifs = makeItems(Kind::Gif, 120);
    static const std::vector<FakeItem> stickers = makeItems(Kind::Sticker, 90);
    static const std::vector<FakeItem> emoji = makeItems(Kind::Emoji, 60);
    switch (kind) {
    case Kind::Gif:
        return gifs;
    case Kind::Sticker:
        return stickers;
    case Kind::Emoji:
        return emoji;
    }
    return gifs;
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Gif:
        return "gif";
    case Kind::Sticker:
        return "sticker";
    case Kind::Emoji:
        return "emoji";
    }
    return "gif";
}

std::string lowerCased(std::string text)
{
    // The unsigned char parameter keeps std::tolower's argument non-negative for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Gives fallback when the parameter is missing or has no leading number; stoi reads a leading
// number, so "12abc" gives 12, and out-of-range values also fall back.
int giphyIntParam(const httplib::Request &request, const char *name, int fallback)
{
    if (!request.has_param(name))
        return fallback;
    try {
        return std::stoi(request.get_param_value(name));
    } catch (const std::exception &) {
        return fallback;
    }
}

std::string origin(const httplib::Request &request)
{
    const std::string host = request.get_header_value("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1") : host);
}

FakeJson rendition(const std::string &base, const FakeItem &item, int width, int height)
{
    const std::string url = base + "/giphy-media/media.gif?kind=" + kindName(item.kind) + "&n="
        + std::to_string(item.number) + "&w=" + std::to_string(width) + "&h=" + std::to_string(height);
    // GIPHY writes sizes as texts.
    return FakeJson{{"height", std::to_string(height)}, {"width", std::to_string(width)}, {"size", "20480"},
                    {"url", url}};
}

FakeJson itemJson(const std::string &base, const FakeItem &item)
{
    // Keeps the aspect ratio with integer division, e.g. a 480 × 270 GIF at height 100 is 177
    // wide; the width is never below 1.
    auto scaledToHeight = [&item](int h) { return std::max(1, item.width * h / item.height); };
    auto scaledToWidth = [&item](int w) { return std::max(1, item.height * w / item.width); };
    FakeJson images = FakeJson::object();
    images["fixed_height_small"] = rendition(base, item, scaledToHeight(100), 100);
    images["fixed_width_small"] = rendition(base, item, 100, scaledToWidth(100));
    images["fixed_width"] = rendition(base, item, 200, scaledToWidth(200));
    // The small preview that comments show.
    images["preview_gif"] = rendition(base, item, scaledToHeight(90), 90);
    images["original"] = rendition(base, item, item.width, item.height);
    const std::string id = std::string("fake") + kindName(item.kind) + std::to_string(item.number);
    // Emoji items are reported with type "gif".
    return FakeJson{{"type", item.kind == Kind::Sticker ? "sticker" : "gif"},
                    {"id", id},
                    {"url", base + "/gifs/" + id},
                    {"title", item.title},
                    {"rating", "g"},
                    {"images", images}};
}

void answer(const httplib::Request &request, httplib::Response &response, Kind kind, bool search)
{
    std::vector<const FakeItem *> found;
    const std::string query = lowerCased(request.get_param_value("q"));
    for (const FakeItem &item : items(kind)) {
        // A search keeps items whose lower-cased title contains the lower-cased q, e.g. "Good"
        // matches "good morning" and "good night".
        if (!search || lowerCased(item.title).find(query) != std::string::npos)
            found.push_back(&item);
    }
    // limit is clamped to 1–50 with a default of 25; an offset past the end gives empty data while
    // total_count still counts every match.
    const int limit = std::clamp(giphyIntParam(request, "limit", 25), 1, 50);
    const int offset = std::max(0, giphyIntParam(request, "offset", 0));
    const std::string base = origin(request);
    FakeJson data = FakeJson::array();
    for (int i = offset; i < int(found.size()) && i < offset + limit; ++i)
        data.push_back(itemJson(base, *found[std::size_t(i)]));
    const int count = int(data.size());
    FakeBackend::sendJson(response, FakeJson{{"data", data},
                                             {"pagination", {{"total_count", int(found.size())},
                                                             {"count", count},
                                                             {"offset", offset}}},
                                             {"meta", {{"status", 200}, {"msg", "OK"}, {"response_id", "fake"}}}});
}

void media(const httplib::Request &request, httplib::Response &response)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> cache;
    const std::string kindText = request.get_param_value("kind");
    // Any kind text other than "sticker" or "emoji" draws a GIF, but the cache key keeps the raw
    // text.
    const Kind kind = kindText == "sticker" ? Kind::Sticker : kindText == "emoji" ? Kind::Emoji : Kind::Gif;
    const int number = giphyIntParam(request, "n", 0);
    const int width = std::clamp(giphyIntParam(request, "w", 100), 4, 400);
    const int height = std::clamp(giphyIntParam(request, "h", 100), 4, 400);
    const std::string key = kindText + "/" + std::to_string(number) + "/" + std::to_string(width) + "x"
        + std::to_string(height);
    std::string bytes;
    {
        std::lock_guard lock(mutex);
        auto found = cache.find(key);
        // Drawing happens under the lock, so concurrent requests for one key draw it once.
        if (found == cache.end())
            found = cache.emplace(key, FakeGifs::animated(kind, width, height, number)).first;
        bytes = found->second;
    }
    // Clients may keep a picture for a day, since a given URL always gives the same bytes.
    response.set_header("Cache-Control", "max-age=86400");
    response.set_content(bytes, "image/gif");
}

} // namespace

void registerGiphyRoutes(FakeBackend &backend)
{
    // The trending routes ignore q, and the emoji collection has no search route.
    backend.get("/v1/gifs/trending", [](const httplib::Request &q, httplib::Response &r) { answer(q, r, Kind::Gif, false); });
    backend.get("/v1/gifs/search", [](const httplib::Request &q, httplib::Response &r) { answer(q, r, Kind::Gif, true); });
    backend.get("/v1/stickers/trending", [](const httplib::Request &q, httplib::Response &r) { answer(q, r, Kind::Sticker, false); });
    backend.get("/v1/stickers/search", [](const httplib::Request &q, httplib::Response &r) { answer(q, r, Kind::Sticker, true); });
    backend.get("/v2/emoji", [](const httplib::Request &q, httplib::Response &r) { answer(q, r, Kind::Emoji, false); });
    backend.get("/giphy-media/media.gif", [](const httplib::Request &q, httplib::Response &r) { media(q, r); });
}
