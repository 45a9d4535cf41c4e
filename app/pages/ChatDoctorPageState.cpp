#include "pages/ChatDoctorPageState.h"

#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "networking/FailureMessage.h"
#include "pages/HomePageState.h"
#include "pages/chat/ChatTexts.h"
#include "repository/DoctorRepository.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

namespace {

QString decimal(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

std::optional<qint64> numberOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

ChatDoctorPageState::ChatDoctorPageState(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
}

ChatDoctorPageState::~ChatDoctorPageState() = default;

DoctorRepository &ChatDoctorPageState::doctorRepository()
{
    if (!m_doctorRepository)
        m_doctorRepository = std::make_unique<DoctorRepository>(std::make_unique<ApiBaseHelper>());
    return *m_doctorRepository;
}

QString ChatDoctorPageState::nameOf(const doctor_chat::Data &user)
{
    return user.name.value_or(QString());
}

ChatMessageView ChatDoctorPageState::viewOf(const doctor_chat_history::ChatHistoryList &message) const
{
    ChatMessageView view;
    view.text = message.message_details.value_or(QString());
    view.time = ChatTexts::messageTime(message.message_date);
    view.own = m_userId.isEmpty() || decimal(message.user_id) != m_userId;
    if (!view.own) {
        view.author = message.username.value_or(QString());
        view.photo = message.photo_url;
    }
    return view;
}

QList<ChatMessageView> ChatDoctorPageState::views() const
{
    QList<ChatMessageView> views;
    views.reserve(qsizetype(m_chat.size()));
    for (const auto &message : m_chat)
        views.append(viewOf(message));
    return views;
}

QCoro::Task<> ChatDoctorPageState::getData()
{
    QPointer<ChatDoctorPageState> self(this);
    try {
        const ResponseDoctorChat answer = co_await doctorRepository().getDoctorList();
        if (!self)
            co_return;
        if (!answer.meta || !answer.meta->succeeded())
            co_return;
        m_users = answer.data.value_or(std::vector<doctor_chat::Data>{});
        emit changed();
        if (!m_users.empty() && m_chosenIndex < 0)
            chooseUser(0);
    } catch (...) {
        ChatTexts::logFailure("user list");
    }
}

void ChatDoctorPageState::chooseUser(int index)
{
    if (index < 0 || index >= int(m_users.size()))
        return;
    const doctor_chat::Data &user = m_users[size_t(index)];
    m_chosenIndex = index;
    m_chat.clear();
    m_userId = decimal(user.user_id);
    m_chatRoomId = decimal(user.chat_room_id);
    emit changed();
    if (!m_userId.isEmpty())
        getChatHistory(m_userId);
}

QCoro::Task<> ChatDoctorPageState::getChatHistory(QString userId)
{
    QPointer<ChatDoctorPageState> self(this);
    const int load = ++m_chatLoads;
    ++m_chatLoading;
    emit changed();
    try {
        const ResponseDoctorChatHistory answer = co_await doctorRepository().getChatList(userId);
        if (!self)
            co_return;
        --m_chatLoading;
        // Only the latest load, and only for the user still chosen.
        if (load == m_chatLoads && userId == m_userId && answer.meta && answer.meta->succeeded()) {
            m_chat = answer.chatHistoryList.value_or(std::vector<doctor_chat_history::ChatHistoryList>{});
            emit changed();
            emit scrollToNewestRequested();
            co_return;
        }
        emit changed();
    } catch (...) {
        ChatTexts::logFailure("conversation");
        if (self) {
            --m_chatLoading;
            emit changed();
        }
    }
}

QCoro::Task<> ChatDoctorPageState::onclickaddComment()
{
    const QString text = messageController.text();
    if (text.trimmed().isEmpty()) {
        emit alertRequested(QStringLiteral("Please Enter Message"));
        co_return;
    }
    // The conversation chosen now is the one answered, whatever is chosen
    // when the answer comes.
    const std::optional<qint64> chatRoomId = numberOf(m_chatRoomId);
    const QString userId = m_userId;
    if (!chatRoomId)
        co_return;
    QPointer<ChatDoctorPageState> self(this);
    try {
        const std::optional<qint64> doctorId = co_await LocalStorageService::getUserIdNumber();
        if (!self || !doctorId)
            co_return;
        const QString now = RequestTime::utcText(QDateTime::currentDateTime());
        RequestDoctorChat request;
        request.user_id = doctorId;
        request.chat_room_id = chatRoomId;
        request.message_details = text;
        request.message_date = now;
        request.created_date = now;
        request.created_by = doctorId;
        const ResponseDoctorNewChat answer = co_await doctorRepository().addchat(request);
        if (!self || !answer.meta)
            co_return;
        if (!answer.meta->succeeded()) {
            emit alertRequested(ChatTexts::refusal(answer.meta->message));
            co_return;
        }
        // Only what was sent leaves the field.
        const QString typed = messageController.text();
        if (const QString rest = ChatTexts::afterSending(typed, text); rest != typed)
            messageController.setText(rest);
        if (answer.chat && userId == m_userId && QString::number(*chatRoomId) == m_chatRoomId) {
            m_chat.insert(m_chat.begin(), *answer.chat);
            emit changed();
            emit scrollToNewestRequested();
        }
    } catch (...) {
        ChatTexts::logFailure("doctor's message");
    }
}

QCoro::Task<bool> ChatDoctorPageState::logout()
{
    // The shared state changes only once the store is cleared: when it cannot
    // be, the session goes on and the console stays.
    QPointer<ChatDoctorPageState> self(this);
    AppModel *model = &m_model;
    try {
        co_await LocalStorageService::onLogout();
    } catch (...) {
        FailureMessage::log("logout: clearing the stored session failed:", std::current_exception());
        if (self)
            emit alertRequested(HomePageState::logoutFailedText());
        co_return false;
    }
    model->setIsLoggedIn(false);
    co_return true;
}
