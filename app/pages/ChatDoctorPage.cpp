#include "pages/ChatDoctorPage.h"

ChatDoctorPage::ChatDoctorPage(QWidget *parent)
    : PlaceholderPage(title(), parent)
{
    setObjectName(QStringLiteral("ChatDoctorPage"));
    setAutoFillBackground(true);
}
