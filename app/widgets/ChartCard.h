#pragma once

#include <QMargins>

#include <functional>

class Error;
class Loading;
class QFrame;
class QVBoxLayout;

// The white card a chart is drawn on, and the views that take the chart's
// place: its failure with "Retry", and the wait for its first answer.
class ChartCard
{
public:
    // A card laid out top to bottom inside `margins`; `layout` receives the
    // card's layout.
    static QFrame *create(const QMargins &margins, QVBoxLayout **layout);

    struct Placeholders
    {
        Error *error = nullptr;
        Loading *loading = nullptr;
    };
    // Adds to `layout` the failure view (with `retry`) and the wait, both
    // hidden and each as high as a chart of `height`.
    static Placeholders addPlaceholders(QVBoxLayout *layout, int height, std::function<void()> retry);
};
