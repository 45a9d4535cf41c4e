#pragma once

// Collects the messages written to the debug console (qDebug, qWarning, ...)
// while it lives, for tests that check what a flow writes there. Messages
// still reach the previous handler.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // Every message so far, in order.
    const QStringList &lines() const { return m_lines; }
    // Whether any message contains the text.
    bool contains(const QString &text) const;
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    MessageCapture *m_outer = nullptr;
};
