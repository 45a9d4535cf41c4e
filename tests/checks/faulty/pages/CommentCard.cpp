#include <QString>

namespace {

// Same name, other arguments: in one unity batch a call to either binds to
// whichever fits.
QString text(const QString &value, bool selectable) { return selectable ? value : QString(); }

QString queryValue(const QString &value) { return value; }

} // namespace

// A static helper of the same named namespace and name as FeedCard.cpp's.
namespace Cards {

static int lineCount(const QString &value) { return int(value.size()); }

} // namespace Cards

using namespace Qt;

void commentLines()
{
    using namespace Cards; // inside a function: reaches nothing else
}
