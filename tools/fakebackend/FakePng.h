#pragma once

// PNG files drawn by the fake services (weather icons, community pictures):
// 8-bit RGB or RGBA rows, deflate-compressed with zlib.

#include <string>

namespace FakePng {

// The PNG bytes of `pixels`: `height` rows of `width` pixels of `channels`
// bytes each (3: RGB, 4: RGBA), top row first.
std::string encode(int width, int height, const std::string &pixels, int channels);

} // namespace FakePng
