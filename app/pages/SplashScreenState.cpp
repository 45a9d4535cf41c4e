/*
 * Runs the splash screen's decision without widgets. start() runs once: it switches launch at
 * login on, then arms a one-shot timer whose timeout calls gotoNextPage(). That coroutine reads
 * the stored session, asks the login repository to renew it, and emits routeRequested with the
 * page to open. After each await an AliveGuard check ends the coroutine if the object was deleted
 * meanwhile, so nothing is emitted or touched after that.
 */
#include "pages/SplashScreenState.h"

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "global/DebugConsole.h"
#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "platform/LaunchAtLogin.h"

#include <QDebug>

SplashScreenState::SplashScreenState(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    // The returned task is not awaited: the renewal goes on by itself after this slot returns, and
    // the single-shot timer fires once per arming.
    connect(&m_timer, &QTimer::timeout, this, [this] { gotoNextPage(); });
}

SplashScreenState::~SplashScreenState() = default;

int SplashScreenState::delayMs()
{
    bool ok = false;
    // An unset, unparsable or negative value falls back to 4000 ms. 0 is accepted, so
    // ULVO_SPLASH_DELAY_MS=0 fires the timeout on the next pass of the event loop.
    const int value = qEnvironmentVariableIntValue("ULVO_SPLASH_DELAY_MS", &ok);
    return ok && value >= 0 ? value : 4000;
}

LoginRepository &SplashScreenState::loginRepository()
{
    // Made on first use, so a splash that never reaches the renewal builds no repository.
    if (!m_loginRepository)
        m_loginRepository = std::make_unique<LoginRepository>();
    return *m_loginRepository;
}

void SplashScreenState::start()
{
    // A second call is ignored, so the timer is armed at most once.
    if (m_started)
        return;
    m_started = true;
    startTimer();
}

QCoro::Task<void> SplashScreenState::startTimer()
{
    AliveGuard alive(this);
    try {
        // A failure is only logged; the wait starts regardless, so the user is not held on the
        // logo.
        co_await LaunchAtLogin::enable();
    } catch (const std::exception &error) {
        qWarning().noquote() << "Launch at login could not be switched on:" << error.what();
    }
    // The object may have been deleted during the await, and m_timer goes with it.
    if (!alive)
        co_return;
    m_timer.start(delayMs());
}

QCoro::Task<void> SplashScreenState::gotoNextPage()
{
    AliveGuard alive(this);
    try {
        const auto token = co_await LocalStorageService::getToken();
        const auto refreshToken = co_await LocalStorageService::getRefToken();
        const auto userId = co_await LocalStorageService::getUserId();
        const auto expiry = co_await LocalStorageService::getExpireDate();
        const bool twoStepPending = co_await LocalStorageService::getTwoStepPending();
        if (!alive)
            co_return;
        // Any missing value, or a two-step sign-in still pending, counts as no session; nothing
        // stored is cleared.
        if (!token || !refreshToken || !userId || !expiry || twoStepPending) {
            emit routeRequested(SplashRoute::LoginPage);
            co_return;
        }

        bool isNumber = false;
        // The renewal request takes a numeric id: "42" gives 42, while "abc" or an empty string
        // leaves isNumber false.
        const qint64 id = userId->toLongLong(&isNumber);
        if (!isNumber) {
            qWarning() << "The stored user id is not a number; signing in again";
            emit routeRequested(SplashRoute::LoginPage);
            co_return;
        }

        const ResponseLogin answer
            = co_await loginRepository().regeneratetoken(RequestRefToken(id, refreshToken, expiry));
        if (!alive)
            co_return;

        // An answer that isAnswered rejects leads to sign-in with the stored session left as it
        // was.
        if (!isAnswered(answer)) {
            emit routeRequested(SplashRoute::LoginPage);
            co_return;
        }
        const std::optional<QString> newExpiry = answer.user ? answer.user->refereshtokenExpiryTime : std::nullopt;
        // The expiry must parse as ISO 8601 with milliseconds; a missing user or expiry yields an
        // invalid QDateTime and so sign-in.
        const QDateTime expiresAt = newExpiry ? QDateTime::fromString(*newExpiry, Qt::ISODateWithMs) : QDateTime();
        if (!expiresAt.isValid()) {
            qWarning() << "The renewal carried no readable expiry; signing in again";
            emit routeRequested(SplashRoute::LoginPage);
            co_return;
        }
        // A renewed expiry still ahead of now opens the doctor console when user_type_id is 6,
        // otherwise home; an expiry already past goes to sign-in.
        if (expiresAt > Clock::now()) {
            qCDebug(lcDebugConsole) << "Inside if";
            emit routeRequested(answer.user->user_type_id == 6 ? SplashRoute::ChatDoctorPage : SplashRoute::HomePage);
        } else {
            emit routeRequested(SplashRoute::LoginPage);
        }
    } catch (const std::exception &) {
        // A renewal answer carries tokens: what its error quotes is masked.
        const std::exception_ptr error = std::current_exception();
        if (!alive)
            co_return;
        // Every exception thrown while reading storage or renewing ends on the sign-in page.
        FailureMessage::log("The session could not be renewed:", error);
        emit routeRequested(SplashRoute::LoginPage);
    }
}
