/*
 * Gives the readings settings page its object name and nothing else.
 */
#include "pages/readingdesktop/settingpage/SettingReadingPage.h"

SettingReadingPage::SettingReadingPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingReadingPage"));
}
