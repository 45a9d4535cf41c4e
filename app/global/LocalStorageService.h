#pragma once

// The session and preference keys kept between runs. Plain keys live in the
// preferences plugin's store; "token" and "PREF_REFTOKEN" live in the
// credential store (the Secret Service, usePlatformCredentialStore) and never fall back to a plain file:
// a credential that the store refuses to keep (locked, absent, not answering)
// holds in memory for this run only, its setter gives false, and
// credentialsKept() says so.
// Operations take effect in the order they are issued: a read issued after a
// write, awaited or not, gives the written value.

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class PreferencesPlugin;
class CredentialStore;

class LocalStorageService
{
public:
    LocalStorageService() = delete;

    // The platform's credential store (the Secret Service), which the
    // program's entry hands over: the storage knows the interface only.
    // Until one is given, credentials hold in memory for the run, as with a
    // Secret Service that is not there.
    static void usePlatformCredentialStore(std::shared_ptr<CredentialStore> store);

    // Which stores to use. By default the preferences plugin of the registry and
    // the platform's credential store; tests install their own (a null pointer
    // stands for the default). Drops the in-memory copy; operations already in
    // flight finish on the stores they started with.
    static void useStores(std::shared_ptr<PreferencesPlugin> preferences,
                          std::shared_ptr<CredentialStore> credentials);

    static QCoro::Task<std::optional<QString>> getToken();
    static QCoro::Task<bool> setToken(QString value);
    static QCoro::Task<std::optional<QString>> getRefToken();
    static QCoro::Task<bool> setRefToken(QString value);
    static QCoro::Task<std::optional<QString>> getExpireDate();
    static QCoro::Task<bool> setExpireDate(QString value);
    static QCoro::Task<std::optional<QString>> getUserId();
    // The stored user id read as a number; empty when absent or not a number.
    static QCoro::Task<std::optional<qint64>> getUserIdNumber();
    static QCoro::Task<bool> setUserId(QString value);
    static QCoro::Task<std::optional<QString>> getUserTypeId();
    static QCoro::Task<bool> setUserTypeId(QString value);
    static QCoro::Task<std::optional<QString>> getLastReadingData();
    static QCoro::Task<bool> setLastReadingData(QString value);
    static QCoro::Task<std::optional<QString>> getFeelingType();
    static QCoro::Task<bool> setFeelingType(QString value);
    static QCoro::Task<std::optional<double>> getcurrentSliderType();
    static QCoro::Task<bool> setcurrentSliderType(double value);
    static QCoro::Task<std::optional<QString>> getLocationName();
    static QCoro::Task<bool> setLocationName(QString value);
    static QCoro::Task<std::optional<double>> getLocationLAT();
    static QCoro::Task<bool> setLocatioLAT(double value);
    static QCoro::Task<std::optional<double>> getLocationLANG();
    static QCoro::Task<bool> setLocatioLANG(double value);
    static QCoro::Task<std::optional<QString>> getAutoReply();
    static QCoro::Task<bool> setAutoReply(QString value);
    static QCoro::Task<std::optional<QString>> getHeartateAgreeDialog();
    static QCoro::Task<bool> setHeartateAgreeDialog();
    static QCoro::Task<std::optional<QString>> getSpo2AgreeDialog();
    static QCoro::Task<bool> setSpo2AgreeDialog();

    // Removes every value of both stores and completes when that is done.
    // When the credential store cannot remove a credential that it may hold,
    // it fails with that error and puts back what it cleared, so that the
    // session goes on; a credential that it never kept does not count.
    static QCoro::Task<void> onLogout();

    // Waits for the credential writes and removals issued so far; false when
    // the credential store did not keep a credential that this run holds
    // (it then lasts for this run only).
    static QCoro::Task<bool> credentialsKept();

    // Removes the five session values (token, refresh token, expiry, user id,
    // user type) and completes when that is done; the preferences stay. Used
    // when sign-in refuses entry to a user whose answer stored a session.
    static QCoro::Task<void> clearSession();

    // "PREF_TWOSTEP_PENDING": "true" while a signed-in user still has to
    // confirm the phone (two-step sign-in); the splash screen then treats the
    // stored session as absent. Setting false removes the key.
    static QCoro::Task<bool> getTwoStepPending();
    static QCoro::Task<bool> setTwoStepPending(bool pending);
};
