/*
 * Shared machinery for the profile forms: a sign-in repository made on first use, a request gate
 * that lets one save run at a time and redraws on each change of its state, copying the chosen
 * grade into the stage name, and a picture pick that outlives the form safely. Subclasses supply
 * save(); runSave wraps it in the gate.
 */
#include "pages/ProfileFormState.h"

#include "global/AliveGuard.h"
#include "pages/communitydesktop/profile/ProfileCatalogue.h"
#include "platform/FileDialogs.h"

#include <QDebug>

ProfileFormState::ProfileFormState(QObject *parent)
    : QObject(parent)
    , m_gate([this] { emit changed(); })
{
}

ProfileFormState::~ProfileFormState() = default;

LoginRepository &ProfileFormState::loginRepository()
{
    if (!m_loginRepository)
        m_loginRepository = std::make_unique<LoginRepository>(std::make_unique<ApiBaseHelper>());
    return *m_loginRepository;
}

void ProfileFormState::setSelectedItem(int value)
{
    m_selectedItem = value;
    emit changed();
}

QCoro::Task<bool> ProfileFormState::runSave()
{
    RequestGate::Ticket ticket = m_gate.enter(saveRequest);
    // A null ticket means a save is already running: the press is dropped and reported as not
    // saved.
    if (!ticket)
        co_return false;
    co_return co_await save();
}

void ProfileFormState::applyGrade()
{
    const QString grade = ProfileCatalogue::gradeName(m_selectedItem);
    // An empty name from the catalogue leaves the current stage name in place.
    if (!grade.isEmpty())
        m_stagename = grade;
}

void ProfileFormState::resetState()
{
    m_pickedPaths.clear();
    emit changed();
}

QCoro::Task<std::optional<QString>> ProfileFormState::pickPicture(QWidget *parent, QString title)
{
    // The dialog is awaited, and the form can be destroyed meanwhile; the guard is checked after
    // the await so no member is touched once the object is gone.
    AliveGuard alive(this);
    resetState();
    std::optional<QString> path;
    try {
        path = co_await FileDialogs::instance().openFile(parent, title, QString(), QStringLiteral("All files (*)"));
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Unsupported operation") + QString::fromUtf8(error.what());
    }
    // Also covers a dialog that threw: path is then still empty.
    if (!alive || !path)
        co_return std::nullopt;
    m_pickedPaths = {*path};
    m_photoUrl.reset();
    co_return path;
}
