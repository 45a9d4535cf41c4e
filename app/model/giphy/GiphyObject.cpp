/*
 * Reads the fields of a GIPHY item straight from its stored JSON on each call. The text() helper
 * gives an empty string for a missing or non-text key. The size() helper gives 0 for a missing,
 * unparsable or other-kind value. rendition() looks up one entry of "images", and smallRendition()
 * and previewGifUrl() build on it.
 */
#include "model/giphy/GiphyObject.h"

namespace giphy {

namespace {

QString text(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// GIPHY writes sizes as decimal texts; numbers are taken as well.
double size(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        return 0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        bool ok = false;
        // For example, "200" gives 200.0 and "abc" gives 0.
        const double value = QString::fromStdString(it->get<std::string>()).toDouble(&ok);
        return ok ? value : 0;
    }
    return 0;
}

} // namespace

GiphyObject::GiphyObject(Json json)
    : m_json(std::move(json))
{
}

GiphyObject GiphyObject::fromJson(const Json &json)
{
    // The value is checked to be an object before it is stored, so the accessors can search m_json
    // with find().
    return GiphyObject(JsonModel::requireObject(json, "GIPHY item"));
}

QString GiphyObject::id() const
{
    return text(m_json, "id");
}

QString GiphyObject::type() const
{
    return text(m_json, "type");
}

QString GiphyObject::title() const
{
    return text(m_json, "title");
}

std::optional<GiphyRendition> GiphyObject::rendition(const char *name) const
{
    const auto images = m_json.find("images");
    if (images == m_json.end() || !images->is_object())
        return std::nullopt;
    const auto entry = images->find(name);
    if (entry == images->end() || !entry->is_object())
        return std::nullopt;
    GiphyRendition rendition{text(*entry, "url"), size(*entry, "width"), size(*entry, "height")};
    // A rendition without an address counts as absent, so callers never get an empty url even when
    // its sizes are set.
    if (rendition.url.isEmpty())
        return std::nullopt;
    return rendition;
}

std::optional<GiphyRendition> GiphyObject::smallRendition() const
{
    // The order is the preference: the first name whose rendition has an address wins, so an item
    // with only "preview_webp" and "fixed_width" gives "preview_webp".
    for (const char *name : {"fixed_height_small", "fixed_width_small", "downsized_small", "preview_webp", "fixed_width"}) {
        if (auto found = rendition(name))
            return found;
    }
    return std::nullopt;
}

QString GiphyObject::previewGifUrl() const
{
    const auto preview = rendition("preview_gif");
    return preview ? preview->url : QString();
}

} // namespace giphy
