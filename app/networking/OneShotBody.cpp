/*
 * Gives an upload body as a read-only QIODevice that joins byte arrays and ranges of other devices
 * and is read front to back once. Its seek() and reset() refuse to move backwards, so Qt cannot
 * rewind it and send the request again. post() hands the body to the reply as a child.
 * mayHaveArrived() later finds it there and asks whether it was read to the end.
 */
#include "networking/OneShotBody.h"

#include "networking/AnswerBuffer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstring>

QNetworkReply *OneShotBody::post(QNetworkAccessManager &manager, QNetworkRequest request, OneShotBody *body)
{
    if (!body->isOpen())
        body->open(QIODevice::ReadOnly);
    // The length is the sum of the appended parts, counting each device range by its declared
    // length rather than by the device's size.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    // Qt would otherwise keep a copy of its own, which it can rewind.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply *reply = manager.post(request, body);
    // Parenting makes the body a direct child of the reply, where mayHaveArrived() looks for it,
    // and deletes it with the reply.
    body->setParent(reply);
    return reply;
}

bool OneShotBody::mayHaveArrived(const QNetworkReply &reply)
{
    // Only a POST qualifies, and a reply ended through cancel() or the size limit never does.
    if (reply.operation() != QNetworkAccessManager::PostOperation)
        return false;
    const AnswerBuffer *buffer = AnswerBuffer::of(reply);
    if (buffer && buffer->endedByProgram())
        return false;
    const auto *body = reply.findChild<OneShotBody *>(QString(), Qt::FindDirectChildrenOnly);
    return body && body->isWhollyRead();
}

OneShotBody::OneShotBody(QObject *parent)
    : QIODevice(parent)
{
}

OneShotBody::OneShotBody(QByteArray bytes, QObject *parent)
    : QIODevice(parent)
{
    append(std::move(bytes));
    open(QIODevice::ReadOnly);
}

void OneShotBody::append(QByteArray bytes)
{
    m_size += bytes.size();
    m_parts.append(Part{std::move(bytes), nullptr, 0});
}

void OneShotBody::append(QIODevice *device, qint64 length)
{
    m_size += length;
    m_parts.append(Part{{}, device, length});
}

bool OneShotBody::open(OpenMode mode)
{
    // Unbuffered stops QIODevice from reading ahead into a buffer of its own, so pos() counts only
    // the bytes actually handed to Qt.
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

bool OneShotBody::seek(qint64 position)
{
    // Seeking succeeds only to the current position, and reset() below only before anything has
    // been read; any rewind fails.
    return position == pos() && QIODevice::seek(position);
}

bool OneShotBody::reset()
{
    return pos() == 0 && QIODevice::reset();
}

bool OneShotBody::atEnd() const
{
    return pos() >= m_size;
}

qint64 OneShotBody::bytesAvailable() const
{
    return m_size - pos();
}

qint64 OneShotBody::readData(char *data, qint64 maxSize)
{
    // The flag is set on any read call, even one that copies nothing.
    m_readFrom = true;
    qint64 copied = 0;
    // For example, a 4-byte array part followed by a 10-byte device range, read with maxSize 6:
    // the 4 bytes are copied, the loop moves to the device part, and 2 bytes are read from it.
    while (copied < maxSize && m_part < m_parts.size()) {
        Part &part = m_parts[m_part];
        const qint64 length = part.device ? part.length : part.bytes.size();
        const qint64 wanted = std::min(maxSize - copied, length - m_inPart);
        qint64 got = 0;
        if (wanted > 0 && part.device) {
            got = part.device->read(data + copied, wanted);
            // If the device fails, or ends before its declared length, the bytes copied so far are
            // returned, or -1 if there are none.
            if (got < 0 || (got == 0 && part.device->atEnd()))
                return copied > 0 ? copied : -1; // the file ended early or failed
        } else if (wanted > 0) {
            std::memcpy(data + copied, part.bytes.constData() + m_inPart, size_t(wanted));
            got = wanted;
        }
        copied += got;
        m_inPart += got;
        if (m_inPart >= length) {
            ++m_part;
            m_inPart = 0;
        } else if (got == 0) {
            break;
        }
    }
    return copied;
}

qint64 OneShotBody::writeData(const char *, qint64)
{
    // Writing always fails; the body is only read.
    return -1;
}
