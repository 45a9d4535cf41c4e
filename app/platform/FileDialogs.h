#pragma once

// Open and save dialogs for files: what the pages need to pick a picture or
// choose where a report or a picture goes. QtFileDialogs is the program's;
// tests install a fake with setInstance().

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // Asks for an existing file to open. `filter` is a Qt name filter such as
    // "Images (*.png *.jpg)". Gives the absolute path, none when cancelled.
    virtual QCoro::Task<std::optional<QString>> openFile(QWidget *parent, QString title, QString directory,
                                                         QString filter) = 0;

    // Asks where to save a file, starting from `suggestedPath` (a folder and a
    // file name). Gives the absolute path as chosen, none when cancelled; the
    // dialog has already asked before replacing an existing file.
    virtual QCoro::Task<std::optional<QString>> saveFile(QWidget *parent, QString title, QString suggestedPath,
                                                         QString filter) = 0;

    // The dialogs in use: the Qt dialogs unless another set was installed.
    static FileDialogs &instance();
    // Installs another set (tests); nullptr restores the Qt dialogs.
    static void setInstance(std::unique_ptr<FileDialogs> dialogs);
};
