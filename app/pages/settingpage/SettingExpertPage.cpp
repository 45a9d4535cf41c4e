/*
 * Gives the expert settings page its object name and nothing else.
 */
#include "pages/settingpage/SettingExpertPage.h"

SettingExpertPage::SettingExpertPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingExpertPage"));
}
