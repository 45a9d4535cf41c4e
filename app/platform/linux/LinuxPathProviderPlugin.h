#pragma once

#include "platform/api/PathProviderPlugin.h"

// XDG folders: the documents folder is XDG_DOCUMENTS_DIR, ~/Documents by default.
class LinuxPathProviderPlugin : public PathProviderPlugin
{
public:
    QString documentsDirectory() const override;
};
