/*
 * Holds the doctor console's data and requests: the users who chat, which one is chosen, that
 * user's conversation, per-user drafts of the message field, and which load last failed. getData
 * loads the users and chooses the first; chooseUser swaps the field's text for the new user's
 * draft, clears the conversation and calls getChatHistory; onclickaddComment sends the field's
 * text to the chosen chat room and puts the reply at the front of m_chat. Each coroutine keeps a
 * QPointer to the state and stops touching it once it is deleted while waiting. Views learn of
 * changes through changed, messagesReset, messagesAdded and alertRequested.
 */
#include "pages/ChatDoctorPageState.h"

#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "pages/HomePageState.h"
#include "pages/chat/ChatTexts.h"
#include "repository/DoctorRepository.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

namespace {

// An absent id gives empty text, and callers read an empty id as no user to load or retry.
QString decimal(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

// Text that is not a whole number, such as an empty id, gives nullopt, which stops a send.
std::optional<qint64> numberOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

ChatDoctorPageState::ChatDoctorPageState(AppModel &model, QObject *parent)
    : ChatConversationState(parent)
    , m_model(model)
{
}

ChatDoctorPageState::~ChatDoctorPageState() = default;

DoctorRepository &ChatDoctorPageState::doctorRepository()
{
    // Built on first use and kept for as long as the state lives.
    if (!m_doctorRepository)
        m_doctorRepository = std::make_unique<DoctorRepository>(std::make_unique<ApiBaseHelper>());
    return *m_doctorRepository;
}

QString ChatDoctorPageState::nameOf(const doctor_chat::Data &user)
{
    return user.name.value_or(QString());
}

const doctor_chat::Data *ChatDoctorPageState::chosenUser() const
{
    // Null while nothing is chosen (-1) or when the index lies outside the list.
    if (m_chosenIndex < 0 || m_chosenIndex >= int(m_users.size()))
        return nullptr;
    return &m_users[size_t(m_chosenIndex)];
}

QString ChatDoctorPageState::chosenUserId() const
{
    const doctor_chat::Data *user = chosenUser();
    return user ? decimal(user->user_id) : QString();
}

QString ChatDoctorPageState::chosenChatRoomId() const
{
    const doctor_chat::Data *user = chosenUser();
    return user ? decimal(user->chat_room_id) : QString();
}

ChatMessageView ChatDoctorPageState::viewOf(const doctor_chat_history::ChatHistoryList &message) const
{
    const doctor_chat::Data *user = chosenUser();
    ChatMessageView view;
    view.text = message.message_details.value_or(QString());
    view.time = ChatTexts::messageTime(message.message_date);
    // A message is the doctor's own unless its user_id equals the chosen user's; with no chosen
    // user, or a user without an id, every message counts as own and gets no author or photo.
    view.own = !user || !user->user_id || message.user_id != user->user_id;
    if (!view.own) {
        view.author = message.username.value_or(QString());
        view.photo = message.photo_url;
    }
    return view;
}

ChatMessageView ChatDoctorPageState::viewAt(int index) const
{
    // An index out of range gives an empty view instead of failing.
    if (index < 0 || index >= int(m_chat.size()))
        return {};
    return viewOf(m_chat[size_t(index)]);
}

void ChatDoctorPageState::setLoadFailure(Load load, QString text)
{
    // The same load failing with the same text changes nothing, so no signal goes out.
    if (m_failedLoad == load && loadFailure() == text)
        return;
    // Which load failed is recorded before the base call, so anything the base call emits already
    // sees it; the base call's result decides whether changed must still be emitted here.
    m_failedLoad = load;
    if (!ChatConversationState::setLoadFailure(std::move(text)))
        emit changed();
}

void ChatDoctorPageState::retryLoad()
{
    // Retry repeats only the load that failed; with no failure, or a chat failure and no chosen
    // user id, it does nothing.
    if (m_failedLoad == Load::Users)
        getData();
    else if (m_failedLoad == Load::Chat && !chosenUserId().isEmpty())
        getChatHistory(chosenUserId());
}

QCoro::Task<> ChatDoctorPageState::getData()
{
    QPointer<ChatDoctorPageState> self(this);
    m_usersLoading = true;
    // An earlier users failure is cleared so the error view gives way while the list loads again.
    if (m_failedLoad == Load::Users)
        setLoadFailure(Load::None, QString());
    emit changed();
    try {
        const ResponseDoctorChat answer = requireAnswered(co_await doctorRepository().getDoctorList());
        // If the state was deleted during the request, nothing of it is touched.
        if (!self)
            co_return;
        m_usersLoading = false;
        // Drafts are keyed by index and the choice is an index, so a new list drops both; the
        // first user, when there is one, is then chosen.
        m_users = answer.data.value_or(std::vector<doctor_chat::Data>{});
        m_chosenIndex = -1;
        m_drafts.clear();
        emit changed();
        if (!m_users.empty())
            chooseUser(0);
    } catch (...) {
        ChatTexts::logFailure("user list");
        if (self) {
            m_usersLoading = false;
            setLoadFailure(Load::Users, FailureMessage::forUser(std::current_exception()));
            emit changed();
        }
    }
}

void ChatDoctorPageState::chooseUser(int index)
{
    if (index < 0 || index >= int(m_users.size()))
        return;
    // Choosing the user already chosen keeps the field as it is and only reloads the conversation.
    if (index != m_chosenIndex) {
        // The field holds what was typed for the chosen user only.
        if (m_chosenIndex >= 0 && !messageController.text().isEmpty())
            m_drafts.insert(m_chosenIndex, messageController.text());
        else
            m_drafts.remove(m_chosenIndex);
        // take removes the new user's draft from the map and gives an empty text when there is
        // none.
        messageController.setText(m_drafts.take(index));
    }
    m_chosenIndex = index;
    // The old conversation is dropped and messagesReset sent before the new load starts, so the
    // list never shows another user's messages.
    m_chat.clear();
    if (m_failedLoad == Load::Chat)
        setLoadFailure(Load::None, QString());
    emit messagesReset();
    emit changed();
    const QString userId = chosenUserId();
    if (!userId.isEmpty())
        getChatHistory(userId);
}

QCoro::Task<> ChatDoctorPageState::getChatHistory(QString userId)
{
    QPointer<ChatDoctorPageState> self(this);
    // Each load takes a number and only the latest may show its result: choosing A then B starts
    // loads 1 and 2, and if 1 answers last it is ignored.
    const int load = ++m_chatLoads;
    // A count rather than a flag, since loads can overlap; each one lowers it once when it ends.
    ++m_chatLoading;
    if (m_failedLoad == Load::Chat)
        setLoadFailure(Load::None, QString());
    emit changed();
    std::optional<ResponseDoctorChatHistory> answer;
    std::exception_ptr failure;
    try {
        answer = requireAnswered(co_await doctorRepository().getChatList(userId));
    } catch (...) {
        ChatTexts::logFailure("conversation");
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Lowered for a stale load too, so the count returns to zero once every load has ended.
    --m_chatLoading;
    // Only the latest load, and only for the user still chosen, shows.
    if (load == m_chatLoads && userId == chosenUserId()) {
        if (answer) {
            using Messages = std::vector<doctor_chat_history::ChatHistoryList>;
            m_chat = std::move(answer->chatHistoryList).value_or(Messages{});
            emit messagesReset();
        } else {
            setLoadFailure(Load::Chat, FailureMessage::forUser(failure));
        }
    }
    // Emitted even for an ignored answer, so the end of the load shows.
    emit changed();
}

QCoro::Task<> ChatDoctorPageState::onclickaddComment()
{
    RequestGate::Ticket ticket = enterSend();
    // Without a ticket from enterSend nothing is sent; the ticket is held until the answer comes.
    if (!ticket)
        co_return;
    const std::optional<QString> typed = textToSend();
    if (!typed)
        co_return;
    const QString text = *typed;
    // The conversation chosen now is the one answered, whatever is chosen
    // when the answer comes.
    const int chosen = m_chosenIndex;
    // A user without a chat room id gives nullopt here, and nothing is sent.
    const std::optional<qint64> chatRoomId = numberOf(chosenChatRoomId());
    if (!chatRoomId)
        co_return;
    QPointer<ChatDoctorPageState> self(this);
    try {
        // Without the doctor's stored id nothing is sent.
        const std::optional<qint64> doctorId = co_await LocalStorageService::getUserIdNumber();
        if (!self || !doctorId)
            co_return;
        // One timestamp serves as both the message date and the creation date.
        const QString now = RequestTime::utcText(QDateTime::currentDateTime());
        RequestDoctorChat request;
        request.user_id = doctorId;
        request.chat_room_id = chatRoomId;
        request.message_details = text;
        request.message_date = now;
        request.created_date = now;
        request.created_by = doctorId;
        const ResponseDoctorNewChat answer = requireEnvelope(co_await doctorRepository().addchat(request));
        if (!self)
            co_return;
        // Released once the answer is in, before any alert or change to the list.
        ticket.release();
        // A refusal leaves the text in the field and alerts with the server's message.
        if (!isAnswered(answer)) {
            emit alertRequested(ChatTexts::refusal(answer.meta->message));
            co_return;
        }
        // Only what was sent leaves the field, or the draft of the user
        // answered when another one is chosen now.
        if (chosen == m_chosenIndex) {
            removeSentText(text);
            if (answer.chat) {
                // The reply goes to the front of m_chat, and messagesAdded(1) tells the list that
                // one newest row arrived.
                m_chat.insert(m_chat.begin(), *answer.chat);
                emit messagesAdded(1);
            }
        } else if (m_drafts.contains(chosen)) {
            // Another user is chosen now, so the sent text comes out of the stored draft of the
            // user answered; an empty rest drops that draft.
            const QString rest = ChatTexts::afterSending(m_drafts.value(chosen), text);
            if (rest.isEmpty())
                m_drafts.remove(chosen);
            else
                m_drafts.insert(chosen, rest);
        }
    } catch (...) {
        // Not sent, or not known to be: the text stays in the field, and the
        // doctor is told. Without an answer the message may have arrived:
        // the conversation, when still chosen, is asked for again to show it.
        bool noAnswer = false;
        // Gives the alert's text, and noAnswer is passed so it can be set when no answer came.
        const QString failure = ChatTexts::messageSendFailure("doctor's message", noAnswer);
        if (self) {
            ticket.release();
            emit alertRequested(failure);
            // The conversation is loaded again only while the user it was sent to is still chosen.
            if (noAnswer && chosen == m_chosenIndex)
                getChatHistory(chosenUserId());
        }
    }
}

QCoro::Task<bool> ChatDoctorPageState::logout()
{
    // The shared state changes only once the store is cleared: when it cannot
    // be, the session goes on and the console stays.
    QPointer<ChatDoctorPageState> self(this);
    // The model's address is taken before awaiting, so the login flag can still change even if the
    // state is deleted meanwhile.
    AppModel *model = &m_model;
    try {
        co_await LocalStorageService::onLogout();
    } catch (...) {
        FailureMessage::log("logout: clearing the stored session failed:", std::current_exception());
        if (self)
            emit alertRequested(HomePageState::logoutFailedText());
        co_return false;
    }
    // Reached only once the store was cleared; the page then moves to login.
    model->setIsLoggedIn(false);
    co_return true;
}
