#pragma once

// What the two profile forms share (the health profile's edit view and the
// two-step edit-profile page): the sign-in repository, the Save spinner, the
// grade chosen, the stage name, the stored picture name and the picture pick,
// the phone number's country, and whether the profile has been loaded.

#include "bloc/RequestGate.h"
#include "repository/LoginRepository.h"
#include "widgets/PhoneNumber.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

class ProfileFormState : public QObject
{
    Q_OBJECT
public:
    ~ProfileFormState() override;

    // Created at first use, over a new ApiBaseHelper.
    LoginRepository &loginRepository();

    // A save is on its way (the Save button shows its spinner and ignores presses).
    bool isLoading() const { return m_gate.isBusy(saveRequest); }
    // 1 to 4 once a grade was chosen, 0 before.
    int selectedItem() const { return m_selectedItem; }
    void setSelectedItem(int value);
    const QString &stagename() const { return m_stagename; }
    // The stored picture name; none once a picture was picked (and before the load).
    const std::optional<QString> &photoUrl() const { return m_photoUrl; }
    // What the last file dialog gave.
    const QStringList &pickedPaths() const { return m_pickedPaths; }
    // What the phone field starts from (the loaded country, "GB" before).
    // Made when asked for: the dial code comes from the phone number
    // library, which only the phone field needs.
    PhoneNumber number() const { return PhoneNumber::forCountry(m_numberCountry); }
    // The ISO code of the phone number's country.
    const QString &countryCode() const { return m_countryCode; }
    // Whether the form holds a loaded profile.
    bool isLoaded() const { return m_loaded; }

    // Clears pickedPaths and redraws.
    void resetState();

signals:
    void changed();
    // showAlertDialog with the message; its "OK" closes it.
    void alertRequested(const QString &message);

protected:
    explicit ProfileFormState(QObject *parent);

    // One save at a time: a press while save() runs does nothing; the spinner
    // shows while it runs and clears when it ends, whatever the outcome.
    // Gives save()'s result: whether the profile was saved.
    QCoro::Task<bool> runSave();
    virtual QCoro::Task<bool> save() = 0;
    // The stage name takes the chosen grade, if one was chosen.
    void applyGrade();
    // resetState, then the file dialog for one file of any type. A chosen
    // file goes into pickedPaths and clears photoUrl (so that the form shows
    // it and the next save uploads it); a failure of the dialog is only
    // logged. Gives the file, none when nothing was chosen.
    QCoro::Task<std::optional<QString>> pickPicture(QWidget *parent, QString title);

    static inline const QString saveRequest = QStringLiteral("save");

    std::unique_ptr<LoginRepository> m_loginRepository;
    // Lets one request of a kind out at a time; each change redraws.
    RequestGate m_gate;
    bool m_loaded = false;
    int m_selectedItem = 0;
    QString m_stagename;
    std::optional<QString> m_photoUrl;
    QStringList m_pickedPaths;
    // The ISO code number() starts from.
    QString m_numberCountry = QStringLiteral("GB");
    QString m_countryCode;
};
