#include "platform/QtFileDialogs.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

namespace {

// A save dialog that gives a name typed without the file type's extension
// that extension before it looks for a file of that name, so that it asks
// before replacing the file that will really be written. (QFileDialog adds
// its default suffix only to names without any dot.)
class SaveDialog : public QFileDialog
{
public:
    SaveDialog(QWidget *parent, const QString &title, const QString &filter, QString suffix)
        : QFileDialog(parent, title, QString(), filter)
        , m_suffix(std::move(suffix))
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setDefaultSuffix(m_suffix);
    }

    void accept() override
    {
        auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name && !m_suffix.isEmpty()) {
            const QString typed = name->text().trimmed();
            if (!typed.isEmpty() && !QFileInfo(directory(), typed).isDir())
                name->setText(FileDialogs::withSuffix(typed, m_suffix));
        }
        QFileDialog::accept();
    }

private:
    QString m_suffix;
};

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
    co_return QFileInfo(files.first()).absoluteFilePath();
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

QString FileDialogs::defaultSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    return pattern.match(filter).captured(1);
}

QString FileDialogs::withSuffix(const QString &path, const QString &suffix)
{
    if (suffix.isEmpty() || QFileInfo(path).fileName().endsWith(u'.' + suffix, Qt::CaseInsensitive))
        return path;
    return path + u'.' + suffix;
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
    const QString suffix = defaultSuffix(filter);
    const QFileInfo suggested(suggestedPath);
    // The suggested folder when it is there, else the home folder; never the
    // folder the program was started in.
    QString folder = suggested.isAbsolute() ? suggested.absolutePath() : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    auto *dialog = new SaveDialog(parent, title, filter, suffix);
    dialog->setDirectory(folder);
    if (const QString name = suggested.fileName(); !name.isEmpty())
        dialog->selectFile(QDir(folder).filePath(withSuffix(name, suffix)));
    co_return co_await run(dialog);
}
