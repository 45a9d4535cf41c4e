#include "platform/linux/LinuxNativeToastPlugin.h"

#include "platform/linux/NativeToastPopup.h"

LinuxNativeToastPlugin::~LinuxNativeToastPlugin()
{
    delete m_popup.data();
}

void LinuxNativeToastPlugin::showToast(const QString &text)
{
    if (m_popup)
        m_popup->close();
    m_popup = new NativeToastPopup(text);
    m_popup->popUp();
}
