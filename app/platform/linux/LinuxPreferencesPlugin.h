#pragma once

// The preferences store of the Linux desktop: a QSettings file in the user's
// configuration folder (organisation "Ulvo", application "quorvantel"), or a
// given INI file. Values are texts or doubles. The file keeps no kinds: a
// double comes back from a re-read file as the shortest text that gives the
// same double (51.515419 as "51.515419"), so callers convert the keys they
// know to be numbers.
//
// The file holds the user id and the stored place: it is created readable by
// its owner only (0600), in a folder of the owner only (0700, also when the
// store's own folder exists from an earlier version).

#include "platform/api/PreferencesPlugin.h"

#include <QSettings>
#include <QString>

#include <memory>

class LinuxPreferencesPlugin : public PreferencesPlugin
{
public:
    // The user's own store.
    LinuxPreferencesPlugin();
    // An INI file at the given path (tests, tools).
    explicit LinuxPreferencesPlugin(const QString &filePath);

    QMap<QString, QVariant> load() override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;
    bool clear() override;

    QString fileName() const;

private:
    // A fresh QSettings for every operation: the status of a QSettings object
    // keeps its first error for good, while the file's contents are shared
    // through Qt's cache, so this costs little and reports each failure once.
    std::unique_ptr<QSettings> open() const;
    bool persist(QSettings &settings) const;
    // Creates the folder and an empty file with the owner's rights only,
    // before the first write; tightens those of an earlier version.
    void makePrivate(const QString &filePath) const;

    QString m_filePath; // empty: the user's native store
};
