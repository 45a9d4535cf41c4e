#pragma once

// What the "Ask" page knows and does, without a widget: the question's text,
// the assistant's answer, the waiting flag and the community-list search that
// every change of the question starts (its results are not shown).
//
// A question goes to the assistant service ("createchat", {"inputData":
// question}) through a client of its own and comes back as the answer text.
// One question at a time: asking again while a question is on its way does
// nothing, so no second request goes out and the answer shown is the one of
// the question asked. A failed request ends the wait and shows the failure's
// text instead of an answer.

#include "bloc/MainCommunityBloc.h"
#include "bloc/RequestGate.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

class MainCommunityPageState : public QObject
{
    Q_OBJECT
public:
    // Creates the bloc, which searches the whole community list once.
    explicit MainCommunityPageState(QObject *parent = nullptr);
    ~MainCommunityPageState() override;

    MainCommunityBloc &mainCommunityBloc() { return *m_mainCommunityBloc; }

    // The question field's text. Every change of its text runs textChange.
    TextEditingController questionController;

    const QString &answer() const { return m_answer; }
    bool isWaiting() const { return m_waiting; }
    // Whether a question is on its way (asking again does nothing).
    bool isAsking() const { return m_gate.isBusy(); }
    // The failure of the latest question, empty when there is none.
    const QString &errorMessage() const { return m_errorMessage; }

    // A change of the question's text: searches the community list with it.
    void textChange(const QString &text);
    // Enter in the question field or the search icon: the previous answer
    // goes, the wait starts and the question goes out as typed (unless one
    // is on its way).
    void ask();
    // Runs getData with the question without waiting for it.
    void callApi(const QString &question);
    // Sends the question to the assistant and puts the answer on the page.
    QCoro::Task<> getData(QString question);

    static QString assistantPath() { return QStringLiteral("createchat"); }
    // What shows for an answer with no text (empty, or blanks only).
    static inline const QString noAnswerText =
        QStringLiteral("The assistant sent no answer to this question. Please try again.");

signals:
    void changed();

private:
    std::unique_ptr<MainCommunityBloc> m_mainCommunityBloc;
    QString m_answer;
    bool m_waiting = false;
    QString m_errorMessage;
    QString m_lastText;
    RequestGate m_gate;
};
