/*
 * Holds the shared app state and broadcasts it. Each setter assigns through notify(), which runs
 * the assignment and then emits changed, so listeners read the new value. reset() restores the
 * constants below and clears the display texts without emitting. setIsLoggedIn pairs it with an
 * empty notify, so views redraw once after the whole reset.
 */
#include "global/AppModel.h"

#include "global/DebugConsole.h"
#include "global/DeviceType.h"

namespace {
const int InitialSelectedIndex = 0;
const char *const InitialAppbarTitle = "Readings";
const char *const InitialSubMenuTitle = "Live";
} // namespace

AppModel::AppModel(QObject *parent)
    : QObject(parent)
    , m_selectedIndex(InitialSelectedIndex)
    , m_appbarTitle(QString::fromLatin1(InitialAppbarTitle))
    , m_subMenuTitle(QString::fromLatin1(InitialSubMenuTitle))
{
}

void AppModel::setSelectedIndex(int value)
{
    // The lambda captures by reference, which holds because notify runs it before returning.
    notify([&] { m_selectedIndex = value; });
}

void AppModel::setAppbarTitle(const QString &value)
{
    notify([&] { m_appbarTitle = value; });
}

void AppModel::setSubMenuTitle(const QString &value)
{
    notify([&] { m_subMenuTitle = value; });
}

void AppModel::setIsLoggedIn(bool)
{
    qCDebug(lcDebugConsole).noquote() << "inside";
    reset();
    notify([] {});
}

void AppModel::reset()
{
    m_selectedIndex = InitialSelectedIndex;
    m_appbarTitle = QString::fromLatin1(InitialAppbarTitle);
    m_subMenuTitle = QString::fromLatin1(InitialSubMenuTitle);
    for (QString *text : {&liveHeartRate, &heartRateLowest, &heartRateAverage, &heartRateHighest, &topSedentary,
                          &liveSpo2, &spo2Lowest, &spo2Average, &spo2Highest, &heartRateUpdatedText,
                          &spo2UpdatedText})
        text->clear();
    // touchMode is assigned only here, so it stays unset until the first reset().
    touchMode = getDefaultTouchMode();
}

bool AppModel::getDefaultTouchMode()
{
    return DeviceType::isMobile();
}

void AppModel::notify(const std::function<void()> &action)
{
    if (action)
        action();
    emit changed();
}
