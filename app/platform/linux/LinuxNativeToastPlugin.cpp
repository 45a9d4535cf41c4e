#include "platform/linux/LinuxNativeToastPlugin.h"

#include "platform/linux/NativeToastPopup.h"

#include <QCoreApplication>

LinuxNativeToastPlugin::~LinuxNativeToastPlugin()
{
    // Widgets can only go while the application object exists.
    if (QCoreApplication::instance())
        delete m_popup.data();
}

void LinuxNativeToastPlugin::showToast(const QString &text)
{
    if (m_popup)
        m_popup->close();
    m_popup = new NativeToastPopup(text);
    m_popup->popUp();
}
