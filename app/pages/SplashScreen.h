#pragma once

#include "pages/SplashRoute.h"

#include <QWidget>

#include <functional>

class SplashScreenState;

// The first page: the logo, centred in a 200 × 200 box. Its state starts
// (launch at login, then the wait) once the page has been drawn on screen, so
// that the window appears first; it comes with the part of App that the
// first frame does without (AfterFirstFrame), which is loaded then. When the
// state says where to go, the doctor console or the home screen is pushed on
// top (the splash screen stays below), or the sign-in page takes its place.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

    // Null until the page has been on the screen.
    SplashScreenState *state() const { return m_state; }

    // Makes the page a route leads to; by default the real screens. Tests put
    // stand-ins in place; a null maker restores the default.
    using PageMaker = std::function<QWidget *(SplashRoute route)>;
    static void setPageMaker(PageMaker maker);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void start();
    void go(SplashRoute route);

    SplashScreenState *m_state = nullptr;
    bool m_started = false;
};
