/*
 * Holds the Ask page's state and sends its question to the assistant. The constructor drains the
 * bloc's list sink and turns each real change of the question's text into a community-list search.
 * ask() clears the previous result and raises the waiting flag, then hands the field's text to
 * getData without waiting for it. getData holds a gate ticket for as long as the request runs, so
 * isAsking stays true until the answer or the failure has been stored and changed has been
 * emitted.
 */
#include "pages/communitydesktop/ask/MainCommunityPageState.h"

#include "global/AliveGuard.h"
#include "networking/AssistantClient.h"
#include "networking/Attempt.h"
#include "networking/FailureMessage.h"

#include <QDebug>

MainCommunityPageState::MainCommunityPageState(QObject *parent)
    : QObject(parent)
    , m_mainCommunityBloc(std::make_unique<MainCommunityBloc>())
    , m_gate([this] { emit changed(); })
{
    // Nobody shows the search results; listening keeps the stream from
    // holding every answer for a listener that never comes.
    m_mainCommunityBloc->mainCommunityListSink().listen(this, [](const MainCommunityBloc::Value &) {});
    connect(&questionController, &TextEditingController::changed, this, [this] {
        const QString text = questionController.text();
        // A changed signal that leaves the text as it was starts no second search.
        if (text == m_lastText)
            return;
        m_lastText = text;
        textChange(text);
    });
}

MainCommunityPageState::~MainCommunityPageState() = default;

void MainCommunityPageState::textChange(const QString &text)
{
    m_mainCommunityBloc->fetchAllMainCommunityList(text);
}

void MainCommunityPageState::ask()
{
    // The return comes before anything is cleared, so the answer of the question on its way is not
    // wiped by a second Enter.
    if (isAsking())
        return;
    m_waiting = true;
    m_answer.clear();
    m_errorMessage.clear();
    emit changed();
    callApi(questionController.text());
}

void MainCommunityPageState::callApi(const QString &question)
{
    // The returned task is neither kept nor awaited here.
    getData(question);
}

QCoro::Task<> MainCommunityPageState::getData(QString question)
{
    RequestGate::Ticket ticket = m_gate.enter();
    // An empty ticket means the gate is already busy: nothing is sent and nothing is changed.
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    Json body = Json::object();
    body["inputData"] = question.toStdString();
    AssistantClient client;
    const auto answer = co_await Attempt<QString>::of("The assistant did not answer:",
                                                      client.post(assistantPath(), std::move(body)));
    // The page may have been destroyed during the request; its members are touched only while the
    // guard says it is alive.
    if (!alive)
        co_return;
    if (!answer) {
        // A question changes nothing on the server: one whose answer was
        // lost is simply asked again.
        m_errorMessage = answer.failure.answerLost ? FailureMessage::noAnswer() : answer.failure.text;
        m_answer.clear();
    } else if (answer->trimmed().isEmpty()) {
        qWarning().noquote() << "The assistant answered with no text";
        m_errorMessage = noAnswerText;
        m_answer.clear();
    } else {
        m_answer = *answer;
        m_errorMessage.clear();
    }
    // Every outcome that reaches here ends the wait, the failures included.
    m_waiting = false;
    emit changed();
}
