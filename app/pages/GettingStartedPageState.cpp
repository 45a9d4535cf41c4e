/*
 * Holds the page's fixed questions and answers, copied from function-local statics at
 * construction, and a two-valued play state. toggle() flips that state and announces it through
 * changed. callVideo() only marks the video as ready.
 */
#include "pages/GettingStartedPageState.h"

GettingStartedPageState::GettingStartedPageState(QObject *parent)
    : QObject(parent)
    , m_questions(defaultQuestions())
    , m_answers(defaultAnswers())
{
    callVideo(); // eager; runs to its end right here
}

// The list is built once on first call and returned by reference, and the constructor copies it
// into m_questions.
const QStringList &GettingStartedPageState::defaultQuestions()
{
    // The first question opens a quote that it never closes.
    static const QStringList questions = {
        QStringLiteral("Q: What does it mean if I ask a question and receive this as a reponse: \"Provided query is "
                       "not related to the Ulvo platform's search criteria."),
        QStringLiteral("Q: If I close the Ulvo application, will my Ulvo device still monitor my health?"),
        QStringLiteral("Q: Is my profile information visible to others in the community?"),
    };
    return questions;
}

const QStringList &GettingStartedPageState::defaultAnswers()
{
    // Three answers for three questions, in the same order.
    static const QStringList answers = {
        QStringLiteral("A: It means that your question probably does not contain keywords that relate to health. "
                       "For example, if your question is: \"What is fostair for?\", try adding the word \"inhaler\" "
                       "in your question, like so: \"What is the fostair inhaler for?\""),
        QStringLiteral("A: In this version unfortunately no. However the Ulvo device will still monitor your health "
                       "if the application is minimized and running in the background."),
        QStringLiteral("A: The only information visible to others is your Name, photo, COPD grade and the \"About "
                       "me\" text. "),
    };
    return answers;
}

// m_isPlaying and m_playIcon always move together: 1 with Pause, 0 with Play. Any value other than
// 1 counts as paused, so starting from 0 the first click gives 1 and Pause.
void GettingStartedPageState::toggle()
{
    if (m_isPlaying == 1) {
        m_playIcon = PlayIcon::Play;
        m_isPlaying = 0;
    } else {
        m_playIcon = PlayIcon::Pause;
        m_isPlaying = 1;
    }
    // Emitted on every call, so each click redraws the button.
    emit changed();
}

QCoro::Task<> GettingStartedPageState::callVideo()
{
    // No await comes before this, so isVideoReady() is already true when the constructor returns.
    m_videoReady = true;
    co_return;
}
