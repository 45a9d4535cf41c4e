/*
 * Holds the patient's conversation, newest first, and runs its requests as coroutines. Loads of
 * the whole list (history and search) each take a new number from m_listLoads, and an answer is
 * applied only if its number is still the latest. A send holds the conversation's send ticket,
 * then showSent adds the new rows through prependMessages. Opening and saving a note each hold a
 * gate ticket keyed by kOpenNote or kSaveNote. After every co_await a QPointer check drops the
 * rest of the work if the state was destroyed in the meantime.
 */
#include "pages/chat/ChatPageState.h"

#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "networking/FailureMessage.h"
#include "networking/MissingValueError.h"
#include "networking/RefusedAnswer.h"
#include "pages/chat/ChatTexts.h"
#include "repository/ChatRepository.h"
#include "repository/NoteRepository.h"
#include "repository/StoredUserRequest.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

namespace {

// The requests of the note's buttons, one of each on its way at a time.
const QString kOpenNote = QStringLiteral("openNote");
const QString kSaveNote = QStringLiteral("saveNote");

} // namespace

// The note repository is made here, while the chat repository is made on first use in
// chatRepository().
ChatPageState::ChatPageState(QObject *parent)
    : ChatConversationState(parent)
    , m_noteRepository(std::make_unique<NoteRepository>(std::make_unique<ApiBaseHelper>()))
{
}

ChatPageState::~ChatPageState() = default;

ChatRepository &ChatPageState::chatRepository()
{
    if (!m_chatRepository)
        m_chatRepository = std::make_unique<ChatRepository>(std::make_unique<ApiBaseHelper>());
    return *m_chatRepository;
}

NoteRepository &ChatPageState::noteRepository()
{
    return *m_noteRepository;
}

// Stays false until the history has given m_userId. The comparison is on the decimal text, so
// user_id 42 matches a stored "42".
bool ChatPageState::isOwn(const ChatHistoryList &message) const
{
    return !m_userId.isEmpty() && message.user_id && QString::number(*message.user_id) == m_userId;
}

// Author, caption and photo are filled only for others' messages. Every row gets the menu button.
ChatMessageView ChatPageState::viewOf(const ChatHistoryList &message) const
{
    ChatMessageView view;
    view.text = message.message_details.value_or(QString());
    view.time = ChatTexts::messageTime(message.message_date);
    view.own = isOwn(message);
    if (!view.own) {
        view.author = message.username.value_or(QString());
        view.caption = ChatTexts::caption(message.user_type_name);
        view.photo = message.photo_url;
    }
    view.hasMenu = true;
    return view;
}

// An index outside the list gives a default view: empty text, not own, no menu.
ChatMessageView ChatPageState::viewAt(int index) const
{
    if (index < 0 || index >= int(m_messages.size()))
        return {};
    return viewOf(m_messages[size_t(index)]);
}

bool ChatPageState::isOpeningNote() const
{
    return gate().isBusy(kOpenNote);
}

bool ChatPageState::isSavingNote() const
{
    return gate().isBusy(kSaveNote);
}

// changed is emitted only on the first answer, which turns waitsForConversation false so the page
// hides its loading view. messagesReset follows on every replacement.
void ChatPageState::replaceMessages(std::vector<ChatHistoryList> messages)
{
    m_messages = std::move(messages);
    // The list shows before it is filled at its newest end.
    if (!m_listAnswered) {
        m_listAnswered = true;
        emit changed();
    }
    emit messagesReset();
}

// Messages are checked by chat_id against the list as it stands. One without a chat_id is always
// added. Example: the list holds ids 10 and 9 and the batch brings 12, 11, 10; then 12 and 11 go
// to the front and messagesAdded(2) is emitted.
void ChatPageState::prependMessages(const std::vector<ChatHistoryList> &messages)
{
    std::vector<ChatHistoryList> fresh;
    for (const ChatHistoryList &message : messages) {
        const bool shown = message.chat_id && std::any_of(m_messages.begin(), m_messages.end(), [&](const auto &m) {
                               return m.chat_id == message.chat_id;
                           });
        if (!shown)
            fresh.push_back(message);
    }
    if (fresh.empty())
        return;
    m_messages.insert(m_messages.begin(), fresh.begin(), fresh.end());
    emit messagesAdded(int(fresh.size()));
}

void ChatPageState::retryLoad()
{
    // When the search is open its text is searched again. With fewer than 3 characters, textChange
    // falls back to the history.
    textChange(m_searchVisible ? searchController.text() : QString());
}

// Starting a load clears any earlier failure, so the error view gives way to waiting. A refusal
// from requireAnswered is caught like a lost answer. The user id is kept only together with the
// list it came with.
QCoro::Task<> ChatPageState::getuserIdChatData()
{
    QPointer<ChatPageState> self(this);
    const int load = ++m_listLoads;
    setLoadFailure(QString());
    try {
        const QString userId = co_await StoredUserRequest::userId();
        if (!self)
            co_return;
        ResponseChat answer = requireAnswered(co_await chatRepository().getchathistory());
        if (!self || load != m_listLoads)
            co_return;
        m_userId = userId;
        replaceMessages(std::move(answer.chatHistoryList).value_or(std::vector<ChatHistoryList>{}));
    } catch (...) {
        ChatTexts::logFailure("chat history");
        if (self && load == m_listLoads)
            setLoadFailure(FailureMessage::forUser(std::current_exception()));
    }
}

QCoro::Task<> ChatPageState::textChange(QString text)
{
    // Characters are counted as code points, so "ab" reloads the history while "abc" searches from
    // record "0".
    if (ChatTexts::characterCount(text) < 3) {
        getuserIdChatData();
        co_return;
    }
    QPointer<ChatPageState> self(this);
    const int load = ++m_listLoads;
    setLoadFailure(QString());
    try {
        const QString first = QStringLiteral("0");
        ResponseChat answer = requireAnswered(co_await chatRepository().getchatUpend(first, text));
        if (!self || load != m_listLoads)
            co_return;
        replaceMessages(std::move(answer.chatHistoryList).value_or(std::vector<ChatHistoryList>{}));
    } catch (...) {
        // logFailure reads std::current_exception, so it must be called inside the catch.
        ChatTexts::logFailure("chat search");
        if (self && load == m_listLoads)
            setLoadFailure(FailureMessage::forUser(std::current_exception()));
    }
}

void ChatPageState::toggleSearch()
{
    const bool wasVisible = m_searchVisible;
    m_searchVisible = !m_searchVisible;
    // The search field always starts empty. Only hiding the search reloads the history, because a
    // search may have replaced the list, while showing it leaves the list as it is.
    searchController.clear();
    emit changed();
    if (wasVisible)
        getuserIdChatData();
}

QCoro::Task<> ChatPageState::onclickaddComment()
{
    // One send at a time, from the press until what follows it is shown.
    RequestGate::Ticket ticket = enterSend();
    if (!ticket)
        co_return;
    // When textToSend gives nothing, nothing is sent.
    const std::optional<QString> typed = textToSend();
    if (!typed)
        co_return;
    const QString text = *typed;
    QPointer<ChatPageState> self(this);
    std::optional<ChatHistoryList> sent;
    std::optional<QString> flag;
    try {
        const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
        if (!self)
            co_return;
        if (!userId)
            throw MissingValueError("No user id is stored");
        // The auto-reply flag is read before the request and handed to showSent.
        flag = co_await LocalStorageService::getAutoReply();
        if (!self)
            co_return;
        // One timestamp serves both as the message's date and its creation date.
        const QString now = RequestTime::utcText(QDateTime::currentDateTime());
        RequestChat request;
        request.user_id = userId;
        request.message_details = text;
        request.message_date = now;
        request.created_date = now;
        request.created_by = userId;
        const ResponseUserChat answer = requireEnvelope(co_await chatRepository().addChat(request));
        if (!self)
            co_return;
        // On a refusal the ticket is released before the alert, so the user can send again, and
        // the text stays in the field.
        if (!isAnswered(answer)) {
            ticket.release();
            emit alertRequested(ChatTexts::refusal(answer.meta->message));
            co_return;
        }
        removeSentText(text);
        // The typed text is removed only once the server has accepted the message.
        if (!answer.chat || !answer.chat->chat_id) {
            // Accepted, but the answer does not say which message it stored:
            // the history shows it.
            getuserIdChatData();
        } else {
            sent = answer.chat;
        }
    } catch (...) {
        // Not sent, or not known to be: the text stays in the field, and the
        // user is told. Without an answer the message may have arrived: the
        // conversation is asked for again to show it.
        bool noAnswer = false;
        // messageSendFailure sets noAnswer when the answer was lost. In that case the history is
        // asked for again, so a message that did arrive shows up.
        const QString failure = ChatTexts::messageSendFailure("send", noAnswer);
        if (self) {
            ticket.release();
            emit alertRequested(failure);
            if (noAnswer)
                getuserIdChatData();
        }
        co_return;
    }
    // The ticket is still held while this runs, so a second send waits for these rows.
    if (sent)
        co_await showSent(*sent, text, flag);
}

// The automatic answer is asked for only when the stored flag is exactly "false". If it answers
// with a non-empty text, its list is shown and the flag is stored as "true", which skips the
// auto-answer on later sends. Otherwise the messages from the sent one onward are fetched.
// Example: chat_id 57 asks for those after "56".
QCoro::Task<> ChatPageState::showSent(ChatHistoryList sent, QString text, std::optional<QString> autoReplyFlag)
{
    QPointer<ChatPageState> self(this);
    // The sent message is shown with what follows it, whatever the server
    // lists, and once only.
    const auto withSent = [&sent](std::vector<ChatHistoryList> messages) {
        const bool listed = std::any_of(messages.begin(), messages.end(),
                                        [&](const auto &m) { return m.chat_id == sent.chat_id; });
        // The list is newest first, so a sent message the server did not list goes at the back of
        // the batch.
        if (!listed)
            messages.push_back(sent);
        return messages;
    };
    try {
        // One automatic answer per run (sends do not overlap).
        if (autoReplyFlag == QLatin1String("false")) {
            const ResponseChat reply = co_await chatRepository().getChatAutoReply(text);
            if (!self)
                co_return;
            const bool answered = reply.chatHistoryList && !reply.chatHistoryList->empty()
                && !reply.chatHistoryList->front().message_details.value_or(QString()).isEmpty();
            if (answered) {
                prependMessages(withSent(*reply.chatHistoryList));
                const QString answeredFlag = QStringLiteral("true");
                co_await LocalStorageService::setAutoReply(answeredFlag);
                co_return;
            }
        }
        const QString before = QString::number(*sent.chat_id - 1);
        const QString noSearch;
        const ResponseChat following = co_await chatRepository().getchatUpend(before, noSearch);
        if (!self)
            co_return;
        prependMessages(withSent(following.chatHistoryList.value_or(std::vector<ChatHistoryList>{})));
    } catch (...) {
        ChatTexts::logFailure("messages after a send");
        // Even if the fetch fails, the accepted message still shows.
        if (self)
            prependMessages({sent});
    }
}

void ChatPageState::copyMessage(const ChatHistoryList &message)
{
    // A message with no text copies an empty string.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(message.message_details.value_or(QString()));
}

QCoro::Task<> ChatPageState::openNote(ChatHistoryList message)
{
    const std::optional<qint64> chatId = message.chat_id;
    // A message without a chat_id has no detail to ask for.
    if (!chatId)
        co_return;
    RequestGate::Ticket ticket = gate().enter(kOpenNote);
    if (!ticket)
        co_return;
    QPointer<ChatPageState> self(this);
    try {
        const QString id = QString::number(*chatId);
        const ResponseChatDetails answer = co_await chatRepository().getChatDetails(id);
        if (!self)
            co_return;
        // The ticket is released before the dialog is requested. A failure is only logged, with no
        // alert shown.
        ticket.release();
        if (answer.chatDetail)
            emit noteDialogRequested(*answer.chatDetail);
    } catch (...) {
        ChatTexts::logFailure("message detail");
    }
}

QCoro::Task<> ChatPageState::onNewNotAdd(ChatDetail detail)
{
    RequestGate::Ticket ticket = gate().enter(kSaveNote);
    if (!ticket)
        co_return;
    // A title of only blanks counts as missing. The dialog and its texts stay as they are.
    if (noteTitleController.text().trimmed().isEmpty()) {
        emit alertRequested(QStringLiteral("Please Enter Title"));
        co_return;
    }
    QPointer<ChatPageState> self(this);
    try {
        const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
        if (!self)
            co_return;
        if (!userId)
            throw MissingValueError("No user id is stored");
        const QString now = RequestTime::utcText(QDateTime::currentDateTime());
        RequestNote request;
        request.user_id = userId;
        // The chat id is sent as a Json value, and it is left out when the detail has none.
        if (detail.chat_id)
            request.chat_id = Json(*detail.chat_id);
        request.note_title = noteTitleController.text();
        request.note_content = noteContentController.text();
        request.note_date = now;
        request.created_date = now;
        request.created_by = userId;
        const ResponsAddNote answer = requireEnvelope(co_await noteRepository().addnewnote(request));
        if (!self)
            co_return;
        ticket.release();
        if (!isAnswered(answer)) {
            emit alertRequested(ChatTexts::refusal(answer.meta->message));
            co_return;
        }
        // The texts are cleared only after a successful save, before the dialog is asked to close.
        noteTitleController.clear();
        noteContentController.clear();
        emit noteDialogCloseRequested();
    } catch (...) {
        // Not saved: the dialog stays open with its texts, and says so.
        const QString failure = ChatTexts::sendFailure("note");
        if (self) {
            ticket.release();
            emit alertRequested(failure);
        }
    }
}

void ChatPageState::discardNote()
{
    noteTitleController.clear();
    noteContentController.clear();
}
