#pragma once

#include <QWidget>

// The doctor console, for now a plain page: the logo over a centred title.
class ChatDoctorPage : public QWidget
{
    Q_OBJECT
public:
    explicit ChatDoctorPage(QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Doctor console"); }
};
