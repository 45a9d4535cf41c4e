#include <QString>

namespace {

QString text(const QString &value, int lines) { return value.left(lines); }

    // Indented, and inside the anonymous namespace: it still reaches every
    // source batched after this one.
    using namespace std::chrono;

} // namespace

namespace Cards {

static int lineCount(const QString &value) { return int(value.count(QLatin1Char('\n'))) + 1; }

} // namespace Cards
