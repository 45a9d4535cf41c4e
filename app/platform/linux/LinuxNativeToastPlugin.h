/*
 * Shows text in a toast popup, closing any earlier one; the guarded pointer empties once the popup
 * is deleted.
 */
#pragma once

#include "platform/api/NativeToastPlugin.h"

#include <QPointer>

class NativeToastPopup;

class LinuxNativeToastPlugin : public NativeToastPlugin
{
public:
    ~LinuxNativeToastPlugin() override;
    void showToast(const QString &text) override;

private:
    QPointer<NativeToastPopup> m_popup;
};
