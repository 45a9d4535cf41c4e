#pragma once

// The file dialogs of Qt, window-modal over the page that asks, awaited
// without a nested event loop. The save dialog is Qt's own (not the
// platform's), so that the extension a typed name gets is added before it
// asks about replacing a file.

#include "platform/FileDialogs.h"

class QtFileDialogs : public FileDialogs
{
public:
    QCoro::Task<std::optional<QString>> openFile(QWidget *parent, QString title, QString directory,
                                                 QString filter) override;
    QCoro::Task<std::optional<QString>> saveFile(QWidget *parent, QString title, QString suggestedPath,
                                                 QString filter) override;
};
