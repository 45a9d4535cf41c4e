/*
 * Turns one widget into a menu action by making it the action's default widget.
 */
#include "pages/communitydesktop/profile/PopupMenuWidget.h"

namespace profilepage {

PopupMenuWidget::PopupMenuWidget(QWidget *child, QObject *parent)
    : QWidgetAction(parent)
{
    setDefaultWidget(child);
}

} // namespace profilepage
