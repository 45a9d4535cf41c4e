#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class CredentialStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The protected credential store of the platform. Every operation raises
// CredentialStoreError when the store does not answer or refuses.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};
