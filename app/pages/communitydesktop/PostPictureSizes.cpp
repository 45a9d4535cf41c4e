/*
 * Pure size arithmetic for post pictures: preview and displaySize cap the long side at longSide in
 * the same way but return different shapes, and getFileSizeString divides a byte count by its
 * largest whole power of 1024.
 */
#include "pages/communitydesktop/PostPictureSizes.h"

#include <cmath>

PostPictureSizes::Preview PostPictureSizes::preview(int width, int height)
{
    const double w = width;
    const double h = height;
    // A 1200 x 900 picture gives 600 x 450 and a composer height of 800.
    if (w > h && w > longSide)
        return {longSide, h / w * longSide, 800.0};
    if (w < h && h > longSide)
        return {w / h * longSide, longSide, 800.0};
    if (w == h && w > longSide)
        return {longSide, longSide, 600.0};
    return {w, h, 600.0};
}

QList<double> PostPictureSizes::displaySize(int width, int height)
{
    const double w = width;
    const double h = height;
    if (w > h && w > longSide)
        return {h / w * longSide, longSide};
    if (w < h && h > longSide)
        return {longSide, w / h * longSide};
    if (w == h && w > longSide)
        return {longSide, longSide};
    // Pictures within the cap keep their own size, given height first.
    return {h, w};
}

double PostPictureSizes::getFileSizeString(qint64 bytes)
{
    if (bytes < 1)
        return 0.0;
    // Whole powers of 1024 are found by counting, not by logarithms, so
    // that 1024 and 1,048,576 land exactly on their unit.
    double scale = 1.0;
    // For 1536 bytes the loop stops at a scale of 1024, giving 1.5.
    while (bytes >= scale * 1024.0) {
        scale *= 1024.0;
    }
    return double(bytes) / scale;
}
