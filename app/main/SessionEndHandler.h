#pragma once

// What the application does when the back end no longer takes the session
// (SessionEnd: a request that carried the token was answered 401, e.g. after
// a sign-in on another machine): the signed-in pages leave, the sign-in page
// takes their place with one alert that says the session has ended, and,
// once those pages are gone, the shared state is reset and the stored
// session cleared, as logout does. The
// pages' own alerts for the refused answers are not shown (their pages have
// left the stack). While no signed-in page is shown (the splash screen or the
// sign-in page on top), a refusal changes nothing.
//
// The root view makes one; it works on the root view's navigator and model.

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class MyApp;

class SessionEndHandler : public QObject
{
    Q_OBJECT
public:
    explicit SessionEndHandler(MyApp *app);

    static QString sessionEndedText()
    {
        return QStringLiteral("Your session has ended. Please sign in again.");
    }

private:
    void sessionEnded();
    // Once the pages of the session are gone (their work stops with them).
    void pagesGone();
    static QCoro::Task<> clearSession();

    QPointer<MyApp> m_app;
};
