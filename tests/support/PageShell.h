#pragma once

// A main window for page tests: a page stack with the root navigator, whose
// one page holds a strip at the left (as wide as the home screen's side menu)
// and the page under test beside it. Alerts and dialogs open over it as in
// the program.

#include "widgets/Navigator.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <memory>

class PageShell
{
public:
    static constexpr int stripWidth = 330;

    // The shell owns the page; the window is shown at the program's size.
    explicit PageShell(QWidget *page, QSize size = QSize(1550, 800));
    ~PageShell();

    QWidget &window() { return m_window; }
    Navigator &navigator() { return *m_navigator; }
    QWidget *page() const { return m_page; }

    QList<QWidget *> dialogs() const { return m_navigator->dialogs(); }
    QWidget *topDialog() const;
    // The text of the topmost alert; empty when the top route is no alert.
    QString topAlertText() const;
    // Presses "OK" of the topmost alert.
    void closeTopAlert();

    // A left click at a point of the window (window coordinates), delivered to
    // whatever widget is there.
    void clickAt(QPoint windowPoint);

private:
    QWidget m_window;
    QStackedWidget *m_stack;
    std::unique_ptr<Navigator> m_navigator;
    QPointer<QWidget> m_page;
};
