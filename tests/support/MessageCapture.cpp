/*
 * Collects log messages through one static handler that appends to the capture held in a
 * file-level pointer; construction installs that handler and saves the one it replaced, and
 * destruction puts back both that handler and the earlier pointer.
 */
#include "MessageCapture.h"

namespace {
MessageCapture *active = nullptr;
}

MessageCapture::MessageCapture()
    : m_outer(active)
{
    active = this;
    m_previous = qInstallMessageHandler(&MessageCapture::handle);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(m_previous);
    active = m_outer;
}

bool MessageCapture::contains(const QString &text) const
{
    for (const QString &line : m_lines)
        if (line.contains(text))
            return true;
    return false;
}

void MessageCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message that arrives while no capture is set is dropped, not forwarded.
    if (!active)
        return;
    active->m_lines.append(message);
    // A message with no category records an empty string, so categories stays aligned index by
    // index with lines.
    active->m_categories.append(QString::fromLatin1(context.category ? context.category : ""));
    if (active->m_previous)
        active->m_previous(type, context, message);
}
