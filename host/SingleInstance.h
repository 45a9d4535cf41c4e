#pragma once

// One running program per user and home folder: the first launch listens on
// a Unix socket of the user's own in the temporary folder; a later launch
// asks it to show its window and ends. (Plain sockets: Qt Network, with the
// libraries it brings, is not worth loading for one line each way.)

#include <QObject>
#include <QString>

#include <map>

class QSocketNotifier;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's name: the program, the user and their home folder.
    static QString defaultKey();
    // Where the socket is: the temporary folder, under the key.
    QString socketPath() const;

    // True when this is the first launch (it then listens for show requests);
    // false when another launch runs, which has been asked to show its window.
    bool claim();

signals:
    void showRequested();

private:
    bool askRunningInstance();
    bool listen();
    void acceptRequests();
    void readRequest(int connection);
    void closeConnection(int connection);

    QString m_key;
    int m_listener = -1;
    QSocketNotifier *m_listening = nullptr;
    // Each connection with what it has sent so far.
    std::map<int, std::pair<QSocketNotifier *, QByteArray>> m_connections;
};
