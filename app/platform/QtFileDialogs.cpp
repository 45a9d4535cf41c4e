#include "platform/QtFileDialogs.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

namespace {

std::unique_ptr<FileDialogs> &installed()
{
    static std::unique_ptr<FileDialogs> dialogs;
    return dialogs;
}

// Shows the dialog and waits for its answer, then deletes it. (Not with
// WA_DeleteOnClose: closing that way ends the dialog before the awaiting
// code is resumed.)
QCoro::Task<std::optional<QString>> run(QFileDialog *dialog)
{
    QPointer<QFileDialog> guard(dialog);
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    if (!guard)
        co_return std::nullopt;
    const QStringList files = guard->selectedFiles();
    guard->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty() || files.first().isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

} // namespace

FileDialogs &FileDialogs::instance()
{
    auto &dialogs = installed();
    if (!dialogs)
        dialogs = std::make_unique<QtFileDialogs>();
    return *dialogs;
}

void FileDialogs::setInstance(std::unique_ptr<FileDialogs> dialogs)
{
    installed() = std::move(dialogs);
}

QCoro::Task<std::optional<QString>> QtFileDialogs::openFile(QWidget *parent, QString title, QString directory,
                                                            QString filter)
{
    auto *dialog = new QFileDialog(parent, title, directory, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    co_return co_await run(dialog);
}

QCoro::Task<std::optional<QString>> QtFileDialogs::saveFile(QWidget *parent, QString title, QString suggestedPath,
                                                            QString filter)
{
    auto *dialog = new QFileDialog(parent, title, QString(), filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(suggestedPath);
    co_return co_await run(dialog);
}
