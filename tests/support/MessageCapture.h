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

    // Every message so far, in order, and the logging category of each.
    const QStringList &lines() const { return m_lines; }
    const QStringList &categories() const { return m_categories; }
    // Whether any message contains the text.
    bool contains(const QString &text) const;
    void clear()
    {
        m_lines.clear();
        m_categories.clear();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_lines;
    QStringList m_categories;
    QtMessageHandler m_previous = nullptr;
    MessageCapture *m_outer = nullptr;
};
