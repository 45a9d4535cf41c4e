/*
 * Holds the send state shared by both chat pages. One gate, keyed "send", admits a single send at
 * a time and emits busyChanged whenever its state moves. The text helpers check the field before a
 * send and remove the sent text after it.
 */
#include "pages/chat/ChatConversationState.h"

#include "global/MemoryRelease.h"
#include "pages/chat/ChatTexts.h"

namespace {

const QString kConversationSend = QStringLiteral("send");

} // namespace

ChatConversationState::ChatConversationState(QObject *parent)
    : QObject(parent)
    , m_gate([this] { emit busyChanged(); })
{
}

ChatConversationState::~ChatConversationState()
{
    MemoryRelease::releaseFreedMemorySoon();
}

bool ChatConversationState::isSending() const
{
    return m_gate.isBusy(kConversationSend);
}

RequestGate::Ticket ChatConversationState::enterSend()
{
    return m_gate.enter(kConversationSend);
}

std::optional<QString> ChatConversationState::textToSend()
{
    const QString text = messageController.text();
    // Only whitespace counts as empty; the text returned keeps its spaces.
    if (text.trimmed().isEmpty()) {
        emit alertRequested(QStringLiteral("Please Enter Message"));
        return std::nullopt;
    }
    return text;
}

void ChatConversationState::removeSentText(const QString &sent)
{
    const QString now = messageController.text();
    const QString rest = ChatTexts::afterSending(now, sent);
    // Left alone when nothing was removed, so the field is not set needlessly.
    if (rest != now)
        messageController.setText(rest);
}

bool ChatConversationState::setLoadFailure(QString text)
{
    // An equal text returns false without emitting changed.
    if (m_loadFailure == text)
        return false;
    m_loadFailure = std::move(text);
    emit changed();
    return true;
}
