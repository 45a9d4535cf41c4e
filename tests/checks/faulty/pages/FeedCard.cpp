#include <QString>

namespace {

QString text(const QString &value, int lines) { return value.left(lines); }

} // namespace
