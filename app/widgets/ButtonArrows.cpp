/*
 * An application-wide event filter that keeps plain arrow keys away from most buttons and hands
 * them to the button's parent instead. Buttons that arrows move among are left alone: these are
 * auto-exclusive buttons, buttons in a QButtonGroup, buttons inside an item view's viewport, and
 * buttons under a container marked by moveAmongButtons(). install() puts one such filter on qApp.
 */
#include "widgets/ButtonArrows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>

namespace {

bool isPlainArrow(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Only the keypad modifier may be held, because keypad arrows carry it; Shift or Ctrl with
        // an arrow is left to Qt.
        return !(key->modifiers() & ~Qt::KeypadModifier);
    default:
        return false;
    }
}

const char *const kMovesAmongButtons = "arrowsMoveAmongButtons";

// Whether Qt's arrows move among `button`'s siblings rather than like Tab.
bool movesAmongSiblings(const QAbstractButton *button)
{
    const QWidget *parent = button->parentWidget();
    // A parent whose own parent is an item view means the button sits in the view's viewport.
    if (button->autoExclusive() || button->group()
        || (parent && qobject_cast<const QAbstractItemView *>(parent->parentWidget())))
        return true;
    // The mark on any ancestor counts, not only on the direct parent.
    for (const QWidget *above = parent; above; above = above->parentWidget()) {
        if (above->property(kMovesAmongButtons).toBool())
            return true;
    }
    return false;
}

} // namespace

void ButtonArrows::install()
{
    static ButtonArrows *installed = nullptr;
    // Installs once per process, and does nothing before a QApplication exists.
    if (installed || !qApp)
        return;
    installed = new ButtonArrows(qApp);
    qApp->installEventFilter(installed);
}

void ButtonArrows::moveAmongButtons(QWidget *container)
{
    container->setProperty(kMovesAmongButtons, true);
}

bool ButtonArrows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys that are not plain arrows, and buttons that move among siblings, are left to Qt.
    if (!button || !isPlainArrow(key) || movesAmongSiblings(button))
        return false;
    // As a key the button does not use: on to the widgets around it, up to
    // its window.
    QWidget *parent = button->isWindow() ? nullptr : button->parentWidget();
    if (parent) {
        // A new event carrying the same key, modifiers, native data, text and repeat state goes to
        // the parent.
        QKeyEvent passed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                         key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count(), key->device());
        QCoreApplication::sendEvent(parent, &passed);
    }
    // The key is taken in every case, so the button never gets it, even a button that is a window
    // and has no parent to send the key to.
    return true;
}
