#include "pages/ProfileFormState.h"

#include "global/AliveGuard.h"
#include "pages/communitydesktop/profile/ProfileCatalogue.h"
#include "platform/FileDialogs.h"

#include <QDebug>

ProfileFormState::ProfileFormState(QObject *parent)
    : QObject(parent)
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

void ProfileFormState::setLoading(bool loading)
{
    m_isLoading = loading;
    emit changed();
}

QCoro::Task<> ProfileFormState::runSave()
{
    if (m_isLoading)
        co_return;
    AliveGuard alive(this);
    setLoading(true);
    co_await save();
    if (alive && m_isLoading)
        setLoading(false);
}

void ProfileFormState::applyGrade()
{
    const QString grade = ProfileCatalogue::gradeName(m_selectedItem);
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
    AliveGuard alive(this);
    resetState();
    std::optional<QString> path;
    try {
        path = co_await FileDialogs::instance().openFile(parent, title, QString(), QStringLiteral("All files (*)"));
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Unsupported operation") + QString::fromUtf8(error.what());
    }
    if (!alive || !path)
        co_return std::nullopt;
    m_pickedPaths = {*path};
    m_photoUrl.reset();
    co_return path;
}
