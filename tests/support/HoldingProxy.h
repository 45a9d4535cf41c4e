#pragma once

// A forwarding proxy on a loopback port in front of a local service (the
// Authentication emulator): every connection is passed through byte for
// byte, except that the answers on a connection that carried a request with
// a given text (its path, such as "sendVerificationCode") are held back until
// the test lets them go: a slow service, seen from the program. It runs on
// the test's thread, so the test's event loop (QTRY_*) moves its bytes.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

class HoldingProxy : public QObject
{
    Q_OBJECT
public:
    HoldingProxy(QString host, quint16 port);
    ~HoldingProxy() override;

    quint16 port() const { return m_server.serverPort(); }

    // From now on, the answers on a connection whose requests hold `text`
    // wait until release().
    void holdAnswersTo(const QByteArray &text);
    // Lets the held answers go, and holds nothing more.
    void release();
    // How many requests holding `text` came through so far.
    int requestsWith(const QByteArray &text) const;

private:
    struct Link
    {
        QTcpSocket *client = nullptr;
        QTcpSocket *service = nullptr;
        QByteArray sent;     // what the client sent, for the counts
        QByteArray held;     // the answers held back
        bool holding = false;
    };

    void accept();
    void fromClient(Link *link);
    void fromService(Link *link);
    void close(Link *link);

    QString m_host;
    quint16 m_port;
    QTcpServer m_server;
    QList<Link *> m_links;
    QByteArray m_holdText;
    QList<QByteArray> m_closedSent;
};
