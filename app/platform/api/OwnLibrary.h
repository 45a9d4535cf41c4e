#pragma once

// Where the program's own libraries lie and how they are loaded: libApp.so
// (the host loads it), libAppAfterFirstFrame.so, the libraries App loads when
// first needed (OnDemandLibrary) and the platform services' library
// (PlatformServicesLibrary). All of them are lib<name>.so in one folder, the
// one that holds this library, libUlvoPlatform.so, which the host, App and
// the tests all link: the program's folder for the program, the build's
// bin/ for the tests.

#include <QFunctionPointer>
#include <QString>

class OwnLibrary
{
public:
    OwnLibrary() = delete;

    // The folder that holds the program's own libraries.
    static QString folder();
    // lib<name>.so in that folder.
    static QString path(const QString &name);

    // Loads `file` (once; it stays loaded), binding every symbol it needs
    // now, so that one missing anywhere fails here and not at its first use,
    // and returns its entry point `symbol`. Null when either fails, with
    // `error` saying which file and the loader's reason:
    //   "Cannot load /…/libX.so - cannot open shared object file: No such file or directory"
    //   "/…/libX.so has no entry_point - undefined symbol: entry_point"
    static QFunctionPointer entry(const QString &file, const char *symbol, QString *error);
};
