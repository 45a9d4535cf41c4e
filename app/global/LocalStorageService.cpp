#include "global/LocalStorageService.h"

#include "global/OffThread.h"
#include "platform/CredentialStore.h"
#include "platform/api/PreferencesPlugin.h"

#include <QDebug>
#include <QMap>
#include <QVariant>

#include <coroutine>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const QString kToken = QStringLiteral("token");
const QString kRefToken = QStringLiteral("PREF_REFTOKEN");
const QString kExpireDate = QStringLiteral("PREF_EXPIREDATE");
const QString kUserId = QStringLiteral("userID");
const QString kUserTypeId = QStringLiteral("PREF_USERTYPEId");
const QString kLastDateTime = QStringLiteral("PREF_LASTDATETIME");
const QString kFeelingType = QStringLiteral("PREF_FEELINGTYPE");
const QString kSliderValue = QStringLiteral("current_slider_value");
const QString kLocationName = QStringLiteral("PREF_LOCATIONNAME");
const QString kLocationLat = QStringLiteral("PREF_LOCATIOLAT");
const QString kLocationLng = QStringLiteral("PREF_LOCATIONLANG");
const QString kAutoReply = QStringLiteral("isAutoReply");
const QString kHeartRateAgree = QStringLiteral("HEARTRATE_AGREE");
const QString kSpo2Agree = QStringLiteral("SPO2_AGREE");
const QString kAgreed = QStringLiteral("Agreed");

// Opens once; everybody waiting then goes on, in the order they came.
class Gate
{
public:
    void open()
    {
        m_open = true;
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (auto waiter : waiters)
            waiter.resume();
    }

    auto operator co_await()
    {
        struct Awaiter
        {
            Gate &gate;
            bool await_ready() const noexcept { return gate.m_open; }
            void await_suspend(std::coroutine_handle<> waiter) { gate.m_waiters.push_back(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// What is known in memory of one credential. A credential that is not in the
// map has not been read yet. The generation tells a failed keychain write or
// removal whether a later operation has changed the copy meanwhile. A value
// that the keychain refused to store is not kept: it holds for this run only.
struct KnownCredential
{
    std::optional<QString> value;
    quint64 generation = 0;
    bool kept = true;
};

// The preferences store's clear at logout waits for the disk (the file is
// locked, written anew and synced, tens of milliseconds on a busy disk), so
// it runs on a pool thread. It runs once, on whichever thread comes first:
// any other use of the store runs or awaits it first, so the store still
// sees operations in the order they were issued.
class PendingClear
{
public:
    explicit PendingClear(std::shared_ptr<PreferencesPlugin> store)
        : m_store(std::move(store))
    {
    }

    bool run()
    {
        std::call_once(m_once, [this] { m_cleared = m_store->clear(); });
        return m_cleared;
    }

private:
    std::shared_ptr<PreferencesPlugin> m_store;
    std::once_flag m_once;
    bool m_cleared = false;
};

// The credential store before the program's entry has handed one over: it
// answers as a Secret Service that is not there, so credentials hold in
// memory for the run.
class CredentialStoreNotGiven final : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString) override { throw notGiven(); co_return std::nullopt; }
    QCoro::Task<void> write(QString, QString) override { throw notGiven(); co_return; }
    QCoro::Task<void> remove(QString) override { throw notGiven(); co_return; }

private:
    static CredentialStoreError notGiven() { return CredentialStoreError("No credential store was handed over"); }
};

struct State
{
    std::shared_ptr<PreferencesPlugin> preferences;
    std::shared_ptr<PendingClear> pendingClear;
    // The store chosen by useStores, else the platform's.
    std::shared_ptr<CredentialStore> credentials;
    std::shared_ptr<CredentialStore> platformCredentials;
    std::optional<QMap<QString, QVariant>> memory;
    QMap<QString, KnownCredential> knownCredentials;
    quint64 generation = 0;
    // The gate that the last credential operation issued opens when it is done.
    std::shared_ptr<Gate> lastCredentialOperation;
};

State &state()
{
    static State instance;
    return instance;
}

// The shared preferences, loaded whole on first use; stores not chosen by
// useStores are the platform's (the credential store as the program's entry
// handed it over).
QMap<QString, QVariant> &memory()
{
    auto &s = state();
    if (!s.preferences) {
        s.preferences = PluginRegistry::instance().get<PreferencesPlugin>();
        if (!s.preferences)
            throw std::runtime_error("No preferences store is registered");
    }
    if (!s.credentials)
        s.credentials = s.platformCredentials;
    if (!s.credentials)
        s.credentials = std::make_shared<CredentialStoreNotGiven>();
    if (!s.memory)
        s.memory = s.preferences->load();
    return *s.memory;
}

// The preferences store, once a clear issued before has been done.
PreferencesPlugin &preferencesStore()
{
    auto &s = state();
    if (const auto clear = std::exchange(s.pendingClear, nullptr))
        clear->run();
    return *s.preferences;
}

// Every plain operation is synchronous once the store is loaded, so plain
// operations take effect in the order they are issued, awaited or not.
QCoro::Task<std::optional<QString>> readText(QString key)
{
    const auto &values = memory();
    const auto it = values.constFind(key);
    if (it == values.constEnd() || !it->isValid())
        co_return std::nullopt;
    co_return it->toString();
}

QCoro::Task<std::optional<double>> readNumber(QString key)
{
    const auto &values = memory();
    const auto it = values.constFind(key);
    if (it == values.constEnd() || !it->isValid())
        co_return std::nullopt;
    bool ok = false;
    const double number = it->toDouble(&ok);
    if (!ok) {
        qWarning().noquote() << "Stored value of" << key << "is not a number; ignored";
        co_return std::nullopt;
    }
    co_return number;
}

QCoro::Task<bool> write(QString key, QVariant value)
{
    auto &values = memory();
    values.insert(key, value);
    co_return preferencesStore().setValue(key, value);
}

// Credential operations reach the keychain one after another, in the order
// they were issued. The in-memory copy changes when a write or removal is
// issued, so a read issued later sees it at once.
struct CredentialTurn
{
    std::shared_ptr<Gate> previous;
    std::shared_ptr<Gate> mine;
};

CredentialTurn takeCredentialTurn()
{
    auto &s = state();
    CredentialTurn turn{s.lastCredentialOperation, std::make_shared<Gate>()};
    s.lastCredentialOperation = turn.mine;
    return turn;
}

quint64 remember(const QString &key, std::optional<QString> value)
{
    auto &s = state();
    const auto generation = ++s.generation;
    s.knownCredentials.insert(key, KnownCredential{std::move(value), generation});
    return generation;
}

// A value that the keychain did not store stays in memory for this run,
// unless a later operation has changed it already.
void markNotKept(const QString &key, quint64 generation)
{
    auto &known = state().knownCredentials;
    const auto it = known.find(key);
    if (it != known.end() && it->generation == generation)
        it->kept = false;
}

QCoro::Task<std::optional<QString>> readCredential(QString key)
{
    memory();
    {
        const auto &known = state().knownCredentials;
        const auto it = known.constFind(key);
        if (it != known.constEnd())
            co_return it->value;
    }
    auto store = state().credentials;
    auto turn = takeCredentialTurn();
    if (turn.previous)
        co_await *turn.previous;
    std::exception_ptr error;
    std::optional<QString> value;
    try {
        value = co_await store->read(key);
    } catch (...) {
        error = std::current_exception();
    }
    turn.mine->open();
    if (error)
        std::rethrow_exception(error);
    // A write or removal issued after this read has set the copy already.
    if (store == state().credentials && !state().knownCredentials.contains(key))
        remember(key, value);
    co_return value;
}

// Applies one write (a value) or removal (nullopt) to the keychain in its turn.
QCoro::Task<void> changeCredential(QString key, std::optional<QString> value)
{
    memory();
    auto store = state().credentials;
    const auto generation = remember(key, value);
    auto turn = takeCredentialTurn();
    if (turn.previous)
        co_await *turn.previous;
    std::exception_ptr error;
    try {
        if (value)
            co_await store->write(key, *value);
        else
            co_await store->remove(key);
    } catch (...) {
        error = std::current_exception();
    }
    // A refused write leaves the value in memory, not kept; a refused removal
    // leaves the copy empty (onLogout puts it back when it fails). Marked
    // before the next operation's turn begins.
    if (error && value && store == state().credentials)
        markNotKept(key, generation);
    turn.mine->open();
    if (error)
        std::rethrow_exception(error);
}

// The session goes on with a value the keychain refused (locked, absent, not
// answering): it holds in memory for this run, never in a plain file, and the
// result is false (credentialsKept() tells the sign-in page).
QCoro::Task<bool> writeCredential(QString key, QString value)
{
    try {
        co_await changeCredential(key, std::move(value));
    } catch (const CredentialStoreError &error) {
        qWarning().noquote() << "Kept for this run only:" << error.what();
        co_return false;
    }
    co_return true;
}

// Removes both credentials, in their turns, and completes when both are done.
// A removal that fails matters only where the keychain may hold this run's
// session: a value it refused to store was never there.
QCoro::Task<void> removeCredentials()
{
    const auto &known = state().knownCredentials;
    const auto kept = [&known](const QString &key) {
        const auto it = known.constFind(key);
        return it == known.cend() || it->kept;
    };
    const bool tokenKept = kept(kToken);
    const bool refTokenKept = kept(kRefToken);
    // Both removals are issued at once, so their turns follow each other and
    // come after any credential write issued before.
    auto removeToken = changeCredential(kToken, std::nullopt);
    auto removeRefToken = changeCredential(kRefToken, std::nullopt);
    std::exception_ptr error;
    for (auto [removal, mattered] : {std::pair{&removeToken, tokenKept}, std::pair{&removeRefToken, refTokenKept}}) {
        try {
            co_await *removal;
        } catch (const CredentialStoreError &failure) {
            if (!mattered)
                qWarning().noquote() << "Not removed from the keychain, which did not keep it this run either:"
                                     << failure.what();
            else if (!error)
                error = std::current_exception();
        }
    }
    if (error)
        std::rethrow_exception(error);
}

// A logout whose removals failed puts back what it cleared, except what was
// written after it (a later operation wins).
void restoreAfterFailedLogout(const QMap<QString, QVariant> &plainBefore,
                              const QMap<QString, KnownCredential> &credentialsBefore, quint64 removedAt)
{
    auto &s = state();
    if (!s.memory)
        return;
    for (auto it = plainBefore.cbegin(); it != plainBefore.cend(); ++it) {
        if (s.memory->contains(it.key()))
            continue;
        s.memory->insert(it.key(), it.value());
        preferencesStore().setValue(it.key(), it.value());
    }
    for (const QString &key : {kToken, kRefToken}) {
        const auto now = s.knownCredentials.constFind(key);
        // Changed after the logout's removal was issued: keep the newer copy.
        if (now != s.knownCredentials.cend() && now->generation > removedAt)
            continue;
        const auto before = credentialsBefore.constFind(key);
        if (before != credentialsBefore.cend())
            s.knownCredentials.insert(key, *before);
        else
            s.knownCredentials.remove(key); // read from the keychain again
    }
}

} // namespace

void LocalStorageService::usePlatformCredentialStore(std::shared_ptr<CredentialStore> store)
{
    auto &s = state();
    // Stores chosen by useStores stay; the default in use gives way.
    const bool defaultInUse = s.credentials
        && (s.credentials == s.platformCredentials || std::dynamic_pointer_cast<CredentialStoreNotGiven>(s.credentials));
    s.platformCredentials = std::move(store);
    if (defaultInUse) {
        s.credentials.reset();
        s.knownCredentials.clear();
        s.lastCredentialOperation.reset();
    }
}

void LocalStorageService::useStores(std::shared_ptr<PreferencesPlugin> preferences,
                                    std::shared_ptr<CredentialStore> credentials)
{
    auto &s = state();
    if (s.preferences)
        preferencesStore();
    s.preferences = std::move(preferences);
    s.credentials = std::move(credentials);
    s.memory.reset();
    s.knownCredentials.clear();
    // Operations still in flight finish on the stores they started with.
    s.lastCredentialOperation.reset();
}

QCoro::Task<std::optional<QString>> LocalStorageService::getToken() { return readCredential(kToken); }
QCoro::Task<bool> LocalStorageService::setToken(QString value) { return writeCredential(kToken, std::move(value)); }
QCoro::Task<std::optional<QString>> LocalStorageService::getRefToken() { return readCredential(kRefToken); }
QCoro::Task<bool> LocalStorageService::setRefToken(QString value) { return writeCredential(kRefToken, std::move(value)); }

QCoro::Task<std::optional<QString>> LocalStorageService::getExpireDate() { return readText(kExpireDate); }
QCoro::Task<bool> LocalStorageService::setExpireDate(QString value) { return write(kExpireDate, value); }
QCoro::Task<std::optional<QString>> LocalStorageService::getUserId() { return readText(kUserId); }

QCoro::Task<std::optional<qint64>> LocalStorageService::getUserIdNumber()
{
    const std::optional<QString> text = co_await getUserId();
    bool isNumber = false;
    const qint64 userId = text ? text->toLongLong(&isNumber) : 0;
    co_return isNumber ? std::optional<qint64>(userId) : std::nullopt;
}
QCoro::Task<bool> LocalStorageService::setUserId(QString value) { return write(kUserId, value); }
QCoro::Task<std::optional<QString>> LocalStorageService::getUserTypeId() { return readText(kUserTypeId); }
QCoro::Task<bool> LocalStorageService::setUserTypeId(QString value) { return write(kUserTypeId, value); }
QCoro::Task<std::optional<QString>> LocalStorageService::getLastReadingData() { return readText(kLastDateTime); }
QCoro::Task<bool> LocalStorageService::setLastReadingData(QString value) { return write(kLastDateTime, value); }
QCoro::Task<std::optional<QString>> LocalStorageService::getFeelingType() { return readText(kFeelingType); }
QCoro::Task<bool> LocalStorageService::setFeelingType(QString value) { return write(kFeelingType, value); }
QCoro::Task<std::optional<double>> LocalStorageService::getcurrentSliderType() { return readNumber(kSliderValue); }
QCoro::Task<bool> LocalStorageService::setcurrentSliderType(double value) { return write(kSliderValue, value); }
QCoro::Task<std::optional<QString>> LocalStorageService::getLocationName() { return readText(kLocationName); }
QCoro::Task<bool> LocalStorageService::setLocationName(QString value) { return write(kLocationName, value); }
QCoro::Task<std::optional<double>> LocalStorageService::getLocationLAT() { return readNumber(kLocationLat); }
QCoro::Task<bool> LocalStorageService::setLocatioLAT(double value) { return write(kLocationLat, value); }
QCoro::Task<std::optional<double>> LocalStorageService::getLocationLANG() { return readNumber(kLocationLng); }
QCoro::Task<bool> LocalStorageService::setLocatioLANG(double value) { return write(kLocationLng, value); }
QCoro::Task<std::optional<QString>> LocalStorageService::getAutoReply() { return readText(kAutoReply); }
QCoro::Task<bool> LocalStorageService::setAutoReply(QString value) { return write(kAutoReply, value); }
QCoro::Task<std::optional<QString>> LocalStorageService::getHeartateAgreeDialog() { return readText(kHeartRateAgree); }
QCoro::Task<bool> LocalStorageService::setHeartateAgreeDialog() { return write(kHeartRateAgree, kAgreed); }
QCoro::Task<std::optional<QString>> LocalStorageService::getSpo2AgreeDialog() { return readText(kSpo2Agree); }
QCoro::Task<bool> LocalStorageService::setSpo2AgreeDialog() { return write(kSpo2Agree, kAgreed); }

QCoro::Task<void> LocalStorageService::onLogout()
{
    auto &values = memory();
    // Put back if the credentials cannot be removed: the session then goes on.
    const QMap<QString, QVariant> plainBefore = values;
    const QMap<QString, KnownCredential> credentialsBefore = state().knownCredentials;
    const auto store = state().credentials;
    values.clear();
    preferencesStore(); // an earlier clear, still to be done
    const auto clear = std::make_shared<PendingClear>(state().preferences);
    state().pendingClear = clear;
    auto removal = removeCredentials();
    // The removals have changed the copies: anything newer came later.
    const quint64 removedAt = state().generation;
    const auto clearStore = [clear] { return clear->run(); };
    if (!co_await OffThread(clearStore))
        qWarning() << "The preferences store could not be cleared";
    try {
        co_await removal;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (store == state().credentials)
            restoreAfterFailedLogout(plainBefore, credentialsBefore, removedAt);
        std::rethrow_exception(error);
    }
}

namespace {
const QString kTwoStepPending = QStringLiteral("PREF_TWOSTEP_PENDING");

bool removePlain(const QString &key)
{
    memory().remove(key);
    return preferencesStore().remove(key);
}
} // namespace

QCoro::Task<void> LocalStorageService::clearSession()
{
    for (const QString &key : {kExpireDate, kUserId, kUserTypeId}) {
        if (!removePlain(key))
            qWarning().noquote() << "The preferences store could not remove" << key;
    }
    co_await removeCredentials();
}

QCoro::Task<bool> LocalStorageService::credentialsKept()
{
    memory();
    auto turn = takeCredentialTurn();
    if (turn.previous)
        co_await *turn.previous;
    turn.mine->open();
    for (const KnownCredential &known : std::as_const(state().knownCredentials)) {
        if (!known.kept)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> LocalStorageService::getTwoStepPending()
{
    const auto value = co_await readText(kTwoStepPending);
    co_return value == QStringLiteral("true");
}

QCoro::Task<bool> LocalStorageService::setTwoStepPending(bool pending)
{
    if (pending)
        co_return co_await write(kTwoStepPending, QStringLiteral("true"));
    co_return removePlain(kTwoStepPending);
}
