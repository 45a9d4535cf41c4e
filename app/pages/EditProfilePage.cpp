#include "pages/EditProfilePage.h"

EditProfilePage::EditProfilePage(QWidget *parent)
    : PlaceholderPage(title(), parent)
{
    setObjectName(QStringLiteral("EditProfilePage"));
    setAutoFillBackground(true);
}
