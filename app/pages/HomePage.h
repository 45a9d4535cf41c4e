#pragma once

#include <QWidget>

// The home screen, for now a plain page: the logo over a centred title.
class HomePage : public QWidget
{
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Home"); }
};
