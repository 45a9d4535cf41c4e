#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace {
const QByteArray ShowRequest = "show\n";
const QByteArray Acknowledgement = "ok\n";
} // namespace

SingleInstance::SingleInstance(QString key, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey()
{
    const QByteArray home = QDir::homePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("quorvantel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool SingleInstance::claim()
{
    // Two launches at the same moment: the lock makes one of them wait until
    // the other listens.
    QLockFile lock(QDir(QDir::tempPath()).filePath(m_key + QStringLiteral(".lock")));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(10000))
        qWarning().noquote() << "Single-instance lock not taken:" << lock.error();

    if (askRunningInstance())
        return false;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_key); // a socket left behind by a crash
    if (!m_server->listen(m_key)) {
        qWarning().noquote() << "Second launches cannot reach this one:" << m_server->errorString();
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptRequests);
    return true;
}

bool SingleInstance::askRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(1000))
        return false;
    // Someone listens: that launch runs, even if it is too busy to answer now.
    socket.write(ShowRequest);
    socket.waitForBytesWritten(2000);
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    if (!answer.startsWith(Acknowledgement))
        qWarning("The running launch did not confirm the request to show its window");
    return true;
}

void SingleInstance::acceptRequests()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine();
            if (line == ShowRequest) {
                qInfo("Another launch asked to show the window");
                socket->write(Acknowledgement);
                socket->flush();
                emit showRequested();
            }
            socket->disconnectFromServer();
        });
    }
}
