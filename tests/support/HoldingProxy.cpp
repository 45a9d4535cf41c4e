/*
 * Relays each accepted loopback connection through a Link that pairs the client with a new socket
 * to the service. Client bytes are forwarded and kept in sent; once sent contains the hold text,
 * service answers gather in held until release() writes them. Closed links leave their sent bytes
 * behind for requestsWith.
 */
#include "HoldingProxy.h"

#include <QTcpSocket>

HoldingProxy::HoldingProxy(QString host, quint16 port)
    : m_host(std::move(host))
    , m_port(port)
{
    // Port 0 lets the system pick a free port, which port() reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &HoldingProxy::accept);
}

HoldingProxy::~HoldingProxy()
{
    m_server.close();
    // Signals are cut before abort, so the disconnected handlers do not run close() on a link that
    // is being deleted.
    for (Link *link : std::as_const(m_links)) {
        link->client->disconnect(this);
        link->service->disconnect(this);
        link->client->abort();
        link->service->abort();
        delete link->client;
        delete link->service;
        delete link;
    }
}

void HoldingProxy::holdAnswersTo(const QByteArray &text)
{
    m_holdText = text;
}

void HoldingProxy::release()
{
    m_holdText.clear();
    for (Link *link : std::as_const(m_links)) {
        link->holding = false;
        if (!link->held.isEmpty())
            link->client->write(std::exchange(link->held, {}));
    }
}

int HoldingProxy::requestsWith(const QByteArray &text) const
{
    int count = 0;
    // Counts occurrences, so two matching requests on one kept-alive connection count as 2.
    for (const Link *link : m_links)
        count += int(link->sent.count(text));
    for (const QByteArray &sent : m_closedSent)
        count += int(sent.count(text));
    return count;
}

void HoldingProxy::accept()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        auto *link = new Link;
        link->client = client;
        // The proxy takes the socket from the server, so the Link alone decides when it is
        // deleted.
        client->setParent(nullptr);
        link->service = new QTcpSocket;
        m_links.append(link);
        connect(client, &QTcpSocket::readyRead, this, [this, link] { fromClient(link); });
        connect(link->service, &QTcpSocket::readyRead, this, [this, link] { fromService(link); });
        connect(client, &QTcpSocket::disconnected, this, [this, link] { close(link); });
        connect(link->service, &QTcpSocket::disconnected, this, [this, link] {
            // The service hung up: what it sent (held or not) still reaches the client.
            if (!link->holding)
                link->client->disconnectFromHost();
        });
        link->service->connectToHost(m_host, m_port);
        // Reads any bytes that arrived before readyRead was connected.
        fromClient(link);
    }
}

void HoldingProxy::fromClient(Link *link)
{
    const QByteArray bytes = link->client->readAll();
    if (bytes.isEmpty())
        return;
    link->sent += bytes;
    // Searching the whole of sent catches a text split over two reads; holding then stays on for
    // the link until release().
    if (!m_holdText.isEmpty() && link->sent.contains(m_holdText))
        link->holding = true;
    // Written once connected: QTcpSocket buffers what is written before.
    link->service->write(bytes);
}

void HoldingProxy::fromService(Link *link)
{
    const QByteArray bytes = link->service->readAll();
    if (link->holding)
        link->held += bytes;
    else
        link->client->write(bytes);
}

void HoldingProxy::close(Link *link)
{
    if (!m_links.removeOne(link))
        return;
    m_closedSent.append(link->sent);
    link->client->disconnect(this);
    link->service->disconnect(this);
    link->service->disconnectFromHost();
    // The sockets are deleted later, since close runs from the client's own disconnected signal.
    link->client->deleteLater();
    link->service->deleteLater();
    delete link;
}
