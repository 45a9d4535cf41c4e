/*
 * Turns a grid placement into its label text.
 */
#include "widgets/giphy/GridType.h"

namespace giphy {

QString toString(GridType type)
{
    switch (type) {
    case GridType::squareFixedColumns:
        return QStringLiteral("GridType.squareFixedColumns");
    case GridType::squareFixedWidth:
        return QStringLiteral("GridType.squareFixedWidth");
    case GridType::stackedColumns:
        return QStringLiteral("GridType.stackedColumns");
    }
    // Reached only for a value outside the three enumerators, in which case the result is an empty
    // string.
    return {};
}

} // namespace giphy
