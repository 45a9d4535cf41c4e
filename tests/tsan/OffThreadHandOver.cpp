// Hands fifty pieces of work to OffThread's pool and takes their results
// back, built with ThreadSanitizer (tests/tsan/offthread-handover.sh): the
// hand-overs go through Qt's thread pool and event queue, whose locks it
// does not see, so without OffThread's annotations it reports each of them
// as a race. Exits 0 with the right sum; ThreadSanitizer's reports make it
// exit 66.

#include "global/OffThread.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

#include <vector>

namespace {

QCoro::Task<int> sumOffThread()
{
    int sum = 0;
    for (int i = 0; i < 50; ++i) {
        std::vector<int> values(1000, i);
        auto work = [values = std::move(values)] {
            int part = 0;
            for (int value : values)
                part += value;
            return part;
        };
        sum += co_await OffThread(std::move(work));
    }
    co_return sum;
}

QCoro::Task<> run(int &result)
{
    result = co_await sumOffThread();
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int result = -1;
    QTimer::singleShot(0, &app, [&result] { run(result); });
    app.exec();
    return result == 1000 * (49 * 50 / 2) ? 0 : 1;
}
