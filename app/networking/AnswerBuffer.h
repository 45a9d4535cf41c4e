#pragma once

// The answer of a reply as far as it has been read, a child of the reply.
// Qt's read buffer is bounded (readBufferBytes), so its network thread reads
// from the connection only as fast as this takes the bytes; past the limit
// nothing more is kept and the reply is aborted (isTooLarge() then tells).
// An answer of announced length is read straight into one array of that
// size (joining pieces afterwards copied a long answer once more, on the UI
// thread, into fresh memory); one of unknown length is kept in pieces and
// joined once.
//
// Every reader of answers sets its replies up with one: the REST client's
// exchange (HttpExchange) and the Firebase poster of the platform services.

#include <QByteArray>
#include <QList>
#include <QObject>

class QNetworkReply;

class AnswerBuffer : public QObject
{
    Q_OBJECT

public:
    // What Qt's network thread may hold of an answer before it is read.
    static constexpr qint64 readBufferBytes = 256 * 1024;

    // Sets the reply up, once, right after the request was made (before the
    // event loop runs): its answer is read as it arrives, through the
    // bounded read buffer, and the reply aborted as soon as the answer is
    // announced or received larger than `limit`. The bound reaches Qt's
    // network thread queued behind the request's start: it holds from then
    // on, and what the thread read before (an answer that arrives at once)
    // still counts against the limit.
    static AnswerBuffer *attach(QNetworkReply *reply, qint64 limit);
    // The same for a request with a body, which Qt starts from the event
    // loop: a bound set before that never reaches its network thread, so it
    // is set again by a call queued behind the start.
    static AnswerBuffer *attachToUpload(QNetworkReply *reply, qint64 limit);
    // The buffer of a reply set up by attach(), or null.
    static AnswerBuffer *of(const QNetworkReply &reply);

    bool isTooLarge() const { return m_tooLarge; }
    // Whether the program ended the reply itself (cancel(), the limit):
    // its OperationCanceledError is then no time-out of Qt's.
    bool endedByProgram() const { return m_tooLarge || m_cancelled; }
    // Ends the reply on the program's own account (finished() follows at
    // once, with OperationCanceledError).
    void cancel();

    // What has been read so far (all of it once the reply has finished),
    // taken out of the buffer.
    QByteArray take();

private:
    AnswerBuffer(QNetworkReply *reply, qint64 limit);
    void drain();
    void tooLarge();

    QNetworkReply *m_reply;
    qint64 m_limit;
    QByteArray m_whole;         // the answer of announced length
    QList<QByteArray> m_pieces; // or, unannounced or longer, its pieces
    qint64 m_size = 0;
    bool m_tooLarge = false;
    bool m_cancelled = false;
};
