#include <QString>

namespace {

// Same name, other arguments: in one unity batch a call to either binds to
// whichever fits.
QString text(const QString &value, bool selectable) { return selectable ? value : QString(); }

QString queryValue(const QString &value) { return value; }

} // namespace

using namespace Qt;
