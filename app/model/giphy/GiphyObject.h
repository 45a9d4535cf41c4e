#pragma once

// One GIPHY item (a GIF, a sticker or an emoji) as the service sent it. The
// picker reads its renditions; the caller gets the whole item.

#include "model/JsonModel.h"
#include "model/giphy/GiphyRendition.h"

#include <QString>

#include <optional>

namespace giphy {

class GiphyObject
{
public:
    GiphyObject() = default;
    explicit GiphyObject(Json json);

    // Fails (JsonTypeError) when the value is not an object.
    static GiphyObject fromJson(const Json &json);
    const Json &toJson() const { return m_json; }

    QString id() const;
    QString type() const;
    QString title() const;
    // The rendition of that name ("preview_gif", "fixed_height_small" ...)
    // when the item has it with an address.
    std::optional<GiphyRendition> rendition(const char *name) const;
    // The first of the small renditions the picker draws cells from:
    // "fixed_height_small", "fixed_width_small", "downsized_small",
    // "preview_webp", "fixed_width".
    std::optional<GiphyRendition> smallRendition() const;
    // The address of "preview_gif", empty when the item has none.
    QString previewGifUrl() const;

private:
    Json m_json = Json::object();
};

} // namespace giphy
