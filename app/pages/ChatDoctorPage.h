#pragma once

#include "pages/PlaceholderPage.h"

// The doctor console; a placeholder until its own screen is built.
class ChatDoctorPage : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit ChatDoctorPage(QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Doctor console"); }
};
