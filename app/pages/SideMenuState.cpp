/*
 * Holds what the side menu reads (the user type and the flags) and turns taps into model changes.
 * The constructor starts two coroutines; each stores its result only if the object still exists
 * and then emits changed, which redraws the menu. Section taps are filtered by user type and flag
 * before changePage sets the selected index, the title and the shared page kind; entry taps only
 * set the sub-menu title.
 */
#include "pages/SideMenuState.h"

#include "global/AppModel.h"
#include "global/DebugConsole.h"
#include "global/LocalStorageService.h"
#include "pages/PageRouter.h"
#include "pages/PageStackDesktopState.h"
#include "pages/SetIndex.h"

#include <QPointer>

SideMenuState::SideMenuState(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    getUserTypeName();
    SetIndex::livePage().initListenerUpdateChat(this);
    getBlocData();
}

SideMenuState::~SideMenuState() = default;

bool SideMenuState::seesAllSections() const
{
    return PageRouter::seesAllSections(m_userType);
}

QCoro::Task<void> SideMenuState::getUserTypeName()
{
    // The read can finish after this object is destroyed; the QPointer is checked after the await
    // for that reason.
    QPointer<SideMenuState> self(this);
    try {
        const std::optional<QString> userType = co_await LocalStorageService::getUserTypeId();
        if (!self)
            co_return;
        // A missing id is kept as an empty optional.
        m_userType = userType;
        qCDebug(lcDebugConsole).noquote() << "user type:" << userType.value_or(QStringLiteral("null"));
        emit changed();
    } catch (...) {
        // Nothing is shown for a failure here.
    }
}

QCoro::Task<void> SideMenuState::getBlocData()
{
    QPointer<SideMenuState> self(this);
    // No flags means the fetch gave nothing: the flags keep their defaults and flagsLoaded stays
    // false.
    const std::optional<response_bloc::Data> flags = co_await PageRouter::loadFlags(m_repository);
    if (!self || !flags)
        co_return;
    m_flags = *flags;
    m_flagsLoaded = true;
    emit changed();
}

void SideMenuState::tapSection(int index)
{
    for (const MenuSection &section : PageRouter::sections()) {
        // An index that matches no section leaves the loop, and the tap does nothing.
        if (section.index != index)
            continue;
        if (section.patientsOnly && !seesAllSections())
            return;
        if (!PageRouter::isOn(m_flags, section.flag))
            return; // a tap whose flag is off does nothing at all
        changePage(section.index, section.label);
        return;
    }
}

void SideMenuState::changePage(int index, const QString &label)
{
    m_model.setSelectedIndex(index);
    m_model.setAppbarTitle(label);
    qCDebug(lcDebugConsole).noquote() << "inside Tap";
    PageStackDesktopState::setPage(PageRouter::firstPage(index));
    emit changed();
}

void SideMenuState::tapEntry(const QString &text)
{
    // Only the model changes here and no changed signal is emitted; the menu redraws through
    // AppModel::changed.
    m_model.setSubMenuTitle(text);
}
