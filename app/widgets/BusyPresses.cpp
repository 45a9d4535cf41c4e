#include "widgets/BusyPresses.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

const char *const busyProperty = "busyPresses";
// Set on a button once its PressBlock is installed. (PressBlock has no meta
// object of its own: a findChild<PressBlock *> would take any child of the
// button for one, its label for instance, and never install the block.)
const char *const blockedProperty = "busyPressesBlock";

// Eats the presses of a busy button before the button (or the program's
// Return key handling, which asks the button first) sees them.
class PressBlock : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!BusyPresses::isBusy(static_cast<QWidget *>(watched)))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select) {
                event->accept();
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }
};

} // namespace

void BusyPresses::setBusy(QAbstractButton *button, bool busy)
{
    if (!button || isBusy(button) == busy)
        return;
    if (!button->property(blockedProperty).toBool()) {
        button->installEventFilter(new PressBlock(button));
        button->setProperty(blockedProperty, true);
    }
    button->setProperty(busyProperty, busy);
    // A press begun before it was busy ends without a click.
    if (busy && button->isDown())
        button->setDown(false);
    button->update();
}

bool BusyPresses::isBusy(const QWidget *button)
{
    return button && button->property(busyProperty).toBool();
}
