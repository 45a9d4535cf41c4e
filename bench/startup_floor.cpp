// The floor under the program's start-up: the window of minimal_window.cpp in
// a process that also does what quorvantel must do before it can draw
// anything of its own: it links the libraries the host links and loads
// libApp.so as the host does (OwnLibrary::entry: every symbol bound at load,
// the entry point looked up, not run), with fontconfig's configuration as the
// program's start-up has it (MachineFonts: none of the machine's fonts).
// bench/startup.sh times it beside the two programs; what is left between it
// and quorvantel is the program's own work before its window shows.

#include "MachineFonts.h"

#include "platform/api/OwnLibrary.h"

#include <QApplication>
#include <QDebug>
#include <QWidget>

int main(int argc, char **argv)
{
    MachineFonts::hold();
    QApplication app(argc, argv);
    QString error;
    if (!OwnLibrary::entry(OwnLibrary::path(QStringLiteral("App")), "ulvo_app_main", &error)) {
        qCritical().noquote() << error;
        return 1;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(1550, 800);
    window.show();
    return app.exec();
}
