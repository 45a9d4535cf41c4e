#pragma once

// The settings page of the readings and community sections: it holds the
// place of settings that do not exist yet. An empty page: no title bar, no
// content, no controls; it loads, stores and starts nothing.

#include <QWidget>

class SettingReadingPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingReadingPage(QWidget *parent = nullptr);
};
