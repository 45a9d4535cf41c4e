/*
 * Hosts one page at a time in a margin-free vertical layout, choosing it through
 * PageStackDesktopState::build on each redraw. Changes of the model or of the state are funnelled
 * into one coalesced redraw, which either refreshes the page shown or swaps in a freshly created
 * one.
 */
#include "pages/PageStackDesktop.h"

#include "global/AppModel.h"
#include "pages/PageStackDesktopState.h"
#include "pages/RedrawablePage.h"
#include "widgets/NetworkImageLoader.h"

#include <QVBoxLayout>

PageStackDesktop::PageStackDesktop(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_state(new PageStackDesktopState(this))
{
    setObjectName(QStringLiteral("PageStackDesktop"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_model, &AppModel::changed, this, &PageStackDesktop::scheduleRedraw);
    connect(m_state, &PageStackDesktopState::changed, this, &PageStackDesktop::scheduleRedraw);
    // Drawing once here gives the stack its first page before any signal fires.
    redraw();
}

PageStackDesktop::~PageStackDesktop() = default;

void PageStackDesktop::scheduleRedraw()
{
    m_redraw.schedule();
}

void PageStackDesktop::redraw()
{
    if (m_sessionEnded)
        return;
    const PageKind kind = m_state->build(m_model);
    // When m_page was destroyed elsewhere, the QPointer is null and a non-Empty kind falls through
    // to be built again.
    if (kind == m_kind && (kind == PageKind::Empty || m_page)) {
        // The same page: it draws what may have changed meanwhile.
        if (auto *page = dynamic_cast<RedrawablePage *>(m_page.data()))
            page->redrawPage();
        return;
    }
    if (m_page) {
        m_page->hide();
        layout()->removeWidget(m_page);
        // What only the page showed goes with it (its pictures, the memory
        // its models held).
        NetworkImageLoader::releaseUnusedWhenGone(m_page);
        // Deletion waits until control returns to the event loop, so a redraw reached from inside
        // the old page's own handler does not delete it under itself.
        m_page->deleteLater();
    }
    m_kind = kind;
    m_page = PageRouter::createPage(kind);
    if (m_page) {
        // The stack becomes the owner of the widget that createPage returned without a parent.
        m_page->setParent(this);
        layout()->addWidget(m_page);
        m_page->show();
    }
}
