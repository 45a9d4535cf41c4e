/*
 * Holds the selection that the content area shows. The chosen page lives in one function-level
 * static shared by every instance, so a new state starts from the page last routed to. The
 * constructor starts a flag fetch, and build() routes the model's selection against whatever flags
 * are held at that moment.
 */
#include "pages/PageStackDesktopState.h"

#include "global/AppModel.h"
#include "pages/HomePage.h"
#include "pages/SetIndex.h"
#include "pages/UpdateList.h"

#include <QPointer>

namespace {
std::optional<PageKind> &sharedPage()
{
    static std::optional<PageKind> page;
    return page;
}
} // namespace

PageStackDesktopState::PageStackDesktopState(QObject *parent)
    : QObject(parent)
{
    // Both registrations run before the flag fetch begins.
    SetIndex::livePage().initListenerUpdateChat(this);
    HomePage::updateList().initListenerUpdateChat(this);
    // The coroutine is not awaited: the constructor returns at its first suspension, and the
    // result arrives later through changed.
    getBlocData();
}

PageStackDesktopState::~PageStackDesktopState() = default;

std::optional<PageKind> PageStackDesktopState::page()
{
    return sharedPage();
}

void PageStackDesktopState::setPage(std::optional<PageKind> kind)
{
    sharedPage() = kind;
}

QCoro::Task<void> PageStackDesktopState::getBlocData()
{
    QPointer<PageStackDesktopState> self(this);
    const std::optional<response_bloc::Data> flags = co_await PageRouter::loadFlags(m_repository);
    // The guard covers the state being destroyed while the request was pending. On a failed fetch,
    // m_flags and m_flagsLoaded stay as they were and no redraw is requested.
    if (!self || !flags)
        co_return;
    m_flags = *flags;
    m_flagsLoaded = true;
    emit changed();
}

PageKind PageStackDesktopState::build(const AppModel &model)
{
    m_index = model.selectedIndex();
    m_subMenuTitle = model.subMenuTitle();
    // A title that no table knows leaves the shared page untouched, so the previous page stays;
    // with none ever set, Empty is shown.
    if (const std::optional<PageKind> routed = PageRouter::route(m_index, m_subMenuTitle, m_flags))
        setPage(routed);
    return page().value_or(PageKind::Empty);
}

void PageStackDesktopState::onupdateDeviceData(const QString &)
{
    ++m_readingsSeen; // nothing to show here
}
