#pragma once

// Small animated GIFs drawn here (no files, no outside art) for the fake
// GIPHY service: a shape moving over a background, in one of a few colour
// schemes. Stickers and emoji have a transparent background.

#include <cstdint>
#include <string>
#include <vector>

namespace FakeGifs {

enum class Kind { Gif, Sticker, Emoji };

// An animated GIF (looping, a few frames) of the given size.
std::string animated(Kind kind, int width, int height, int variant);

// Encodes frames of palette indices as a looping GIF89a: `palette` holds up
// to 256 RGB triples; `frames` are width x height indices each; index 0 is
// transparent when `transparent` is set. `delayCs` is each frame's time in
// hundredths of a second.
std::string encode(int width, int height, const std::vector<std::uint8_t> &palette,
                   const std::vector<std::vector<std::uint8_t>> &frames, bool transparent, int delayCs);

} // namespace FakeGifs
