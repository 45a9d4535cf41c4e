// The floor under the program's start-up: the window of minimal_window.cpp in
// a process that also does what quorvantel must do before it can draw
// anything of its own: it links the libraries the host links and loads
// libApp.so (without running it), with fontconfig's configuration as the
// program's start-up has it (MachineFonts: none of the machine's fonts).
// bench/startup.sh times it beside the two programs; what is left between it
// and quorvantel is the program's own work before its window shows.

#include "MachineFonts.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>
#include <QWidget>

int main(int argc, char **argv)
{
    MachineFonts::hold();
    QApplication app(argc, argv);
    QLibrary appLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libApp.so")));
    appLibrary.setLoadHints(QLibrary::PreventUnloadHint);
    if (!appLibrary.load()) {
        qCritical().noquote() << appLibrary.errorString();
        return 1;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(1550, 800);
    window.show();
    return app.exec();
}
