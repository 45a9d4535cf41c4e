#pragma once

// The file dialogs of Qt, window-modal over the page that asks, awaited
// without a nested event loop.

#include "platform/FileDialogs.h"

class QtFileDialogs : public FileDialogs
{
public:
    QCoro::Task<std::optional<QString>> openFile(QWidget *parent, QString title, QString directory,
                                                 QString filter) override;
    QCoro::Task<std::optional<QString>> saveFile(QWidget *parent, QString title, QString suggestedPath,
                                                 QString filter) override;
};
