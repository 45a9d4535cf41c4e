#pragma once

// Libraries of App's own that are loaded only when first needed, from the
// folder of the program's own libraries (OwnLibrary): the parts that the first screen does not use
// and that bring large libraries with them (libphonenumber with protobuf and
// abseil, Qt Charts, QtKeychain). The program starts without them.
//
// Each one is built from a folder under app/ondemand/ and makes one C entry
// point visible, which hands out its implementation of an interface of App's:
//
//   using Entry = const PhoneNumberLibrary *(*)();
//   auto entry = reinterpret_cast<Entry>(OnDemandLibrary::entry("UlvoPhoneNumbers", "ulvo_phone_numbers"));
//   if (entry) ... entry() ...

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

class OnDemandLibrary
{
public:
    OnDemandLibrary() = delete;

    // Loads lib<name>.so (once; it stays loaded) and returns its entry point
    // `symbol`; null, with one warning on the console naming the file and the
    // loader's reason, when the library or the entry point cannot be found.
    static QFunctionPointer entry(const QString &name, const char *symbol);
    // The same for a part the program cannot do without: no warning, the
    // reason is written to `error` (OwnLibrary::entry).
    static QFunctionPointer entry(const QString &name, const char *symbol, QString *error);

    // Where lib<name>.so is looked for: with the program's own libraries
    // (OwnLibrary).
    static QString path(const QString &name);

    // For tests of what the user is told when a part is missing: from now
    // on the libraries named count as missing (one already handed out stays
    // in use where it was).
    static void treatAsMissing(const QStringList &names);
};
