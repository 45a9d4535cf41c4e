#pragma once

// What the side menu knows: the stored user type (read once) and its own copy
// of the feature flags (fetched once, through its own LoginRepository), and
// what its taps do to the shared AppModel.

#include "model/response_bloc/Data.h"
#include "repository/LoginRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

class SideMenuState : public QObject
{
    Q_OBJECT
public:
    // Starts reading the user type and fetching the flags (neither awaited).
    explicit SideMenuState(AppModel &model, QObject *parent = nullptr);
    ~SideMenuState() override;

    const std::optional<QString> &userType() const { return m_userType; }
    const response_bloc::Data &flags() const { return m_flags; }
    bool flagsLoaded() const { return m_flagsLoaded; }
    bool seesAllSections() const;

    // Reads the stored user type id and keeps it.
    QCoro::Task<void> getUserTypeName();
    // Fetches the feature block; copies the flags when its code is 1.
    QCoro::Task<void> getBlocData();

    // A tap on a main-column entry: acts only while the section's flag is
    // on (and the section is shown to this user).
    void tapSection(int index);
    // Selects the section and opens its first page, whatever the flags.
    void changePage(int index, const QString &label);
    // A tap on a secondary entry: selects it, whatever its flag.
    void tapEntry(const QString &text);

signals:
    void changed();

private:
    AppModel &m_model;
    std::optional<QString> m_userType;
    LoginRepository m_repository;
    response_bloc::Data m_flags;
    bool m_flagsLoaded = false;
};
