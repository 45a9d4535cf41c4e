#pragma once

// The health profile's own popup-menu entry: it shows one view, its child,
// unchanged, with no spacing or value of its own. Taps inside the child do
// not close the menu; the menu closes when the page closes it or the user
// taps outside it.

#include <QWidgetAction>

namespace profilepage {

class PopupMenuWidget : public QWidgetAction
{
    Q_OBJECT
public:
    // The entry takes the child.
    PopupMenuWidget(QWidget *child, QObject *parent);

    QWidget *child() const { return defaultWidget(); }
};

} // namespace profilepage
