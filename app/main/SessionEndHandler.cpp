#include "main/SessionEndHandler.h"

#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "main/MyApp.h"
#include "networking/FailureMessage.h"
#include "networking/SessionEnd.h"
#include "pages/SplashScreen.h"
#include "pages/login/LoginPage.h"
#include "widgets/AlertDialogs.h"
#include "widgets/Navigator.h"

#include <memory>

SessionEndHandler::SessionEndHandler(MyApp *app)
    : QObject(app)
    , m_app(app)
{
    // Direct: the pages leave before the refused answer reaches its caller.
    connect(&SessionEnd::instance(), &SessionEnd::ended, this, &SessionEndHandler::sessionEnded,
            Qt::DirectConnection);
}

void SessionEndHandler::sessionEnded()
{
    Navigator *navigator = m_app ? m_app->navigator() : nullptr;
    QWidget *top = navigator ? navigator->topPage() : nullptr;
    if (!top || qobject_cast<LoginPage *>(top) || qobject_cast<SplashScreen *>(top))
        return;
    const QList<QWidget *> leaving = navigator->pages();
    auto *login = new LoginPage;
    navigator->replaceAll(login);
    showAlertDialog(login, sessionEndedText(), [] { Navigator::popRoot(QStringLiteral("dialog")); });

    // The removed pages are deleted on the next turn of the event loop and
    // stop their work then (uploads, timers, the device link): the shared
    // state is reset and the store cleared after that, so that nothing of
    // theirs writes into either again. The reset comes at once, before the
    // clearing, which may wait on the keychain for seconds: a sign-in
    // meanwhile keeps the state of its own session.
    // (Queued: a page's destroyed() comes from inside its destructor, where
    // its own handlers of the shared state's changes are still connected.)
    auto remaining = std::make_shared<int>(int(leaving.size()));
    for (QWidget *page : leaving) {
        connect(
            page, &QObject::destroyed, this,
            [this, remaining] {
                if (--*remaining == 0)
                    pagesGone();
            },
            Qt::QueuedConnection);
    }
    if (leaving.isEmpty())
        pagesGone();
}

void SessionEndHandler::pagesGone()
{
    if (m_app)
        m_app->model()->setIsLoggedIn(false);
    clearSession();
}

QCoro::Task<> SessionEndHandler::clearSession()
{
    try {
        co_await LocalStorageService::onLogout();
    } catch (...) {
        FailureMessage::log("session ended: clearing the stored session failed:", std::current_exception());
    }
}
