#pragma once

// The size rules of post pictures: the largest file a post takes, the
// composer's preview size of a picked picture, the display size of a post's
// picture, and a file size scaled to its unit.

#include <QList>
#include <QtGlobal>

class PostPictureSizes
{
public:
    PostPictureSizes() = delete;

    // Files of this many bytes or more are refused.
    static constexpr qint64 maxFileBytes = 4'000'000;
    // The composers' picture area before a picture is picked.
    static constexpr double defaultMaxHeight = 200.0;
    static constexpr double longSide = 600.0;

    struct Preview
    {
        double width = 0;
        double height = 0;
        double maxHeight = defaultMaxHeight; // the open composer's largest height
    };

    // The preview of a picked picture of w x h pixels: the long side capped
    // at 600 with the aspect ratio kept; the composer grows to 800 for a
    // capped landscape or portrait picture and to 600 otherwise.
    static Preview preview(int width, int height);

    // [display height, display width] of a post's picture of w x h pixels:
    // the long side capped at 600 with the aspect ratio kept.
    static QList<double> displaySize(int width, int height);

    // n / 1024^floor(log1024 n) for n >= 1 (1536 gives 1.5, 5,242,880 gives
    // 5.0); 0 for 0.
    static double getFileSizeString(qint64 bytes);
};
