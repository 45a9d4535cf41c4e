#pragma once

// The settings page of the expert section: it holds the place of settings
// that do not exist yet. An empty page: no title bar, no content, no
// controls; it loads, stores and starts nothing.

#include <QWidget>

class SettingExpertPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingExpertPage(QWidget *parent = nullptr);
};
