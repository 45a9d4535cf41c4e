#pragma once

// The root view: it owns the one AppModel, the page stack with its root
// Navigator (first page: the splash screen) and the in-app toast overlay
// above every page.
//
// The screens are made for a window of 1550 x 800 (windowSize()). A screen
// with less room gets a smaller window (fittedWindowSize()); once told the
// size the window was made for (setDesignedWindowSize), each page keeps
// the room its own layout needs (its minimum size, at most its size in such
// a window) and the root view scrolls where the window is smaller than
// that; the keyboard's focus is scrolled into view. Pages that lay themselves out for
// any window (the splash screen, the sign-in page: centred, scrolling on
// their own) say so with setFitsAnyWindow and get the window as it is.

#include <QPointer>
#include <QWidget>

class AppModel;
class Navigator;
class QScrollArea;
class QStackedWidget;
class ToastOverlay;

class MyApp : public QWidget
{
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;

    static QString title() { return QStringLiteral("Ulvo"); }
    // The window's size and smallest size where the screen has room for it.
    static QSize windowSize() { return {1550, 800}; }
    // The window's size (and smallest size) on a screen whose available area
    // is `available`: windowSize(), cut down to that area.
    static QSize fittedWindowSize(QSize available);

    // The window size the page stack keeps its size for (none: it fills the
    // root view whatever its size).
    void setDesignedWindowSize(QSize size);
    static void setFitsAnyWindow(QWidget *page);
    static bool fitsAnyWindow(const QWidget *page);
    QScrollArea *scrollArea() const { return m_scroll; }

    // The root view above the widget, else the running one (or null).
    static MyApp *of(const QWidget *widget);
    static MyApp *instance();

    // Created when first asked for; lives as long as the root view.
    AppModel *model();
    QStackedWidget *pageStack() const { return m_pageStack; }
    Navigator *navigator() const { return m_navigator; }
    ToastOverlay *toast() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitPageStack();
    void showFocus(QWidget *focus);

    AppModel *m_model = nullptr;
    QScrollArea *m_scroll;
    QSize m_designedWindowSize;
    QStackedWidget *m_pageStack;
    Navigator *m_navigator;
    QPointer<ToastOverlay> m_toast;
};
