#pragma once

// A button busy with its own press (its request on its way) ignores presses,
// the mouse's and the keyboard's, and stays enabled: a disabled button would
// hand the keyboard to the next control, where the user's next key would
// press something else.

class QAbstractButton;
class QWidget;

namespace BusyPresses {

void setBusy(QAbstractButton *button, bool busy);
bool isBusy(const QWidget *button);

} // namespace BusyPresses
