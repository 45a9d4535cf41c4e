#pragma once

// A main window whose page stack is the root navigator, as the root view
// has it, for tests of pages that push pages and open dialogs.

#include "widgets/Navigator.h"

#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

struct NavigatorShell
{
    QWidget window;
    QStackedWidget *stack = new QStackedWidget;
    std::unique_ptr<Navigator> navigator;

    explicit NavigatorShell(QWidget *firstPage, QSize size = QSize(1550, 800))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
        navigator = std::make_unique<Navigator>(stack);
        Navigator::setRoot(navigator.get());
        navigator->push(firstPage);
        window.resize(size);
        window.show();
    }
    ~NavigatorShell() { Navigator::setRoot(nullptr); }

    QList<QWidget *> dialogs() const { return navigator->dialogs(); }
    QWidget *topDialog() const { return dialogs().isEmpty() ? nullptr : dialogs().last(); }
};

#include <QLabel>

// The message of the topmost alert (showAlertDialog), empty when the top
// route is no alert.
inline QString topAlertText(const NavigatorShell &shell)
{
    QWidget *dialog = shell.topDialog();
    auto *label = dialog ? dialog->findChild<QLabel *>(QStringLiteral("alertMessage")) : nullptr;
    return label ? label->text() : QString();
}
