#pragma once

// The body of a request that must reach the server at most once (every POST:
// a reading or a sign-up sent twice is duplicated data). Qt's HTTP stack sends
// a request again when its connection closes before an answer arrives; to do
// so it rewinds the body, which this device refuses once a byte has been
// read, so the request then fails (QNetworkReply::ContentReSendError, a lost
// connection for the caller) instead of going out a second time.
//
// The body is a sequence of parts: bytes, and devices read from their current
// position for a given length (a file is streamed, not read into memory).

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QNetworkRequest>

class QNetworkAccessManager;
class QNetworkReply;

class OneShotBody : public QIODevice
{
    Q_OBJECT
public:
    explicit OneShotBody(QObject *parent = nullptr);
    // A body of these bytes, open for reading.
    explicit OneShotBody(QByteArray bytes, QObject *parent = nullptr);

    // Sends `body` by POST on `manager` so that it goes out at most once:
    // opened here when it is not yet, its length announced, no copy of it
    // kept by Qt, and owned by the reply. The caller sets the answer's
    // reading up right after (AnswerBuffer::attachToUpload).
    static QNetworkReply *post(QNetworkAccessManager &manager, QNetworkRequest request, OneShotBody *body);
    // Whether a reply sent by post() that failed on its connection may have
    // carried its request all the same: its body had been handed out whole
    // before the connection failed (closed before or during the answer), so
    // the server may have done what it asks. One the program ended itself
    // (AnswerBuffer::endedByProgram()) does not count.
    static bool mayHaveArrived(const QNetworkReply &reply);

    // Parts are added before the body is opened (for reading only).
    void append(QByteArray bytes);
    // `device` stays owned by the caller and must outlive the body's reading.
    void append(QIODevice *device, qint64 length);

    // Always unbuffered: what has been handed out is what has been read.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    // Only to where the reading stands: never back.
    bool seek(qint64 position) override;
    // Only before the first byte has been read.
    bool reset() override;
    bool atEnd() const override;
    qint64 bytesAvailable() const override;
    // Whether every byte has been handed out to be sent: the server may then
    // have the whole request, whatever becomes of its answer.
    bool isWhollyRead() const { return m_readFrom && pos() >= m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    struct Part
    {
        QByteArray bytes;
        QIODevice *device = nullptr;
        qint64 length = 0;
    };

    QList<Part> m_parts;
    qint64 m_size = 0;
    int m_part = 0;      // the part being read
    qint64 m_inPart = 0; // bytes of it handed out
    bool m_readFrom = false;
};
