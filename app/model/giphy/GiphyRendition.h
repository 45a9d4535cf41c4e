#pragma once

// One rendition of a GIPHY item (an entry of its "images" object): where the
// picture is and its size. GIPHY writes the sizes as decimal texts.

#include <QString>

namespace giphy {

struct GiphyRendition
{
    QString url;
    double width = 0;
    double height = 0;
};

} // namespace giphy
