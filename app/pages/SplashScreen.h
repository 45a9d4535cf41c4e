#pragma once

#include <QWidget>

// The first page: the logo, centred in a 200 × 200 box.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
};
