#pragma once

// One running program per user and home folder: the first launch listens on
// a local socket; a later launch asks it to show its window and ends.

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket name: the program, the user and their home folder.
    static QString defaultKey();

    // True when this is the first launch (it then listens for show requests);
    // false when another launch runs, which has been asked to show its window.
    bool claim();

signals:
    void showRequested();

private:
    bool askRunningInstance();
    void acceptRequests();

    QString m_key;
    QLocalServer *m_server = nullptr;
};
