/*
 * Collects a reply's answer as it arrives, under a size limit. The constructor bounds Qt's read
 * buffer and hooks three reply signals. drain() moves the available bytes into one presized array
 * or into a list of pieces, tooLarge() drops everything and aborts, and take() hands over what was
 * read. As a child of the reply, the buffer is found by of() and destroyed with the reply.
 */
#include "networking/AnswerBuffer.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

AnswerBuffer::AnswerBuffer(QNetworkReply *reply, qint64 limit)
    : QObject(reply)
    , m_reply(reply)
    , m_limit(limit)
{
    reply->setReadBufferSize(readBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        bool known = false;
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // The announced length is checked before any bytes arrive, so a too-long answer is aborted
        // at its headers. A known length that fits reserves exactly that capacity, but only while
        // nothing has been read yet.
        if (known && announced > m_limit)
            tooLarge();
        else if (known && m_size == 0)
            m_whole.reserve(announced);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this] { drain(); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > m_limit)
            tooLarge();
    });
}

AnswerBuffer *AnswerBuffer::attach(QNetworkReply *reply, qint64 limit)
{
    // A second attach returns the existing buffer, keeping its first limit, so the signals are
    // never connected twice.
    if (AnswerBuffer *buffer = of(*reply))
        return buffer;
    return new AnswerBuffer(reply, limit);
}

AnswerBuffer *AnswerBuffer::attachToUpload(QNetworkReply *reply, qint64 limit)
{
    AnswerBuffer *buffer = attach(reply, limit);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(readBufferBytes); }, Qt::QueuedConnection);
    return buffer;
}

AnswerBuffer *AnswerBuffer::of(const QNetworkReply &reply)
{
    return reply.findChild<AnswerBuffer *>(QString(), Qt::FindDirectChildrenOnly);
}

void AnswerBuffer::cancel()
{
    if (m_reply->isFinished())
        return;
    m_cancelled = true;
    m_reply->abort();
}

QByteArray AnswerBuffer::take()
{
    drain();
    const QList<QByteArray> pieces = std::exchange(m_pieces, {});
    const qint64 size = std::exchange(m_size, 0);
    if (pieces.isEmpty())
        return std::exchange(m_whole, {});
    if (pieces.size() == 1)
        return pieces.first();
    QByteArray body;
    body.reserve(size);
    for (const QByteArray &piece : pieces)
        body += piece;
    return body;
}

void AnswerBuffer::drain()
{
    if (m_tooLarge)
        return;
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    // For example, with a limit of 1000, 900 bytes kept and 200 available, the total of 1100
    // exceeds the limit and everything is dropped.
    if (m_size + available > m_limit) {
        tooLarge();
        return;
    }
    // Bytes are read into m_whole only while its reserved capacity holds them. With no announced
    // length the capacity is 0, so the first read already goes to pieces.
    if (m_pieces.isEmpty() && m_size + available <= m_whole.capacity()) {
        m_whole.resize(m_size + available);
        const qint64 read = m_reply->read(m_whole.data() + m_size, available);
        // A failed read returns -1; counting it as 0 keeps m_size from shrinking.
        m_size += qMax<qint64>(read, 0);
        m_whole.resize(m_size);
        return;
    }
    // Bytes already in m_whole become the first piece, so their order is kept when take() joins
    // the pieces.
    if (!m_whole.isEmpty()) // longer than announced
        m_pieces.append(m_whole);
    m_whole = QByteArray();
    // Kept in pieces: growing one array would copy it as it grows.
    m_pieces.append(m_reply->read(available));
    m_size += m_pieces.last().size();
}

void AnswerBuffer::tooLarge()
{
    if (m_tooLarge)
        return;
    m_tooLarge = true;
    m_pieces.clear();
    m_whole = QByteArray();
    m_size = 0;
    m_reply->abort();
}
