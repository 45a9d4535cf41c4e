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

    // Asks where to save a file of the type `filter` names ("PDF (*.pdf)"),
    // starting from `suggestedPath` (a folder and a file name): the dialog
    // opens in that folder when it exists and in the home folder otherwise,
    // and shows the name with the type's extension. Gives the absolute path
    // of the file to write, none when cancelled: a name typed without the
    // type's extension gets it (withSuffix), and the dialog has already
    // asked before replacing that very file.
    virtual QCoro::Task<std::optional<QString>> saveFile(QWidget *parent, QString title, QString suggestedPath,
                                                         QString filter) = 0;

    // The extension of the first pattern of a file type filter ("PDF
    // (*.pdf)" gives "pdf", "*.png" gives "png"); empty when it names none.
    static QString defaultSuffix(const QString &filter);
    // `path` with "." and the suffix added unless its file name ends with
    // them already (in any case).
    static QString withSuffix(const QString &path, const QString &suffix);

    // The dialogs in use: the Qt dialogs unless another set was installed.
    static FileDialogs &instance();
    // Installs another set (tests); nullptr restores the Qt dialogs.
    static void setInstance(std::unique_ptr<FileDialogs> dialogs);
};
