#pragma once

// The home screen's content area: shows the page that the router table
// (PageStackDesktopState::build) names for the selection in AppModel, or an
// empty view. Moving to another page disposes the page shown; coming back
// creates it anew. Redrawn whenever the selection changes, when its flags
// arrive and whenever the home screen redraws; a redraw that keeps the page
// redraws the page itself when it draws shared texts (RedrawablePage).

#include "pages/PageRouter.h"
#include "widgets/CoalescedCall.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class PageStackDesktopState;

class PageStackDesktop : public QWidget
{
    Q_OBJECT
public:
    explicit PageStackDesktop(AppModel &model, QWidget *parent = nullptr);
    ~PageStackDesktop() override;

    PageStackDesktopState *state() const { return m_state; }
    PageKind shownKind() const { return m_kind; }
    // The page shown; null for the empty view.
    QWidget *currentPage() const { return m_page; }

    // Draws now.
    void redraw();
    // Draws once the current event is done (several requests make one drawing).
    void scheduleRedraw();
    // The session has ended and the home screen is on its way out: the page
    // shown stays until it goes with the home screen, and no other page is
    // made (the model's reset at logout would otherwise build the live page).
    void endSession() { m_sessionEnded = true; }

private:
    AppModel &m_model;
    PageStackDesktopState *m_state;
    PageKind m_kind = PageKind::Empty;
    QPointer<QWidget> m_page;
    bool m_sessionEnded = false;
    CoalescedCall m_redraw{this, [this] { redraw(); }};
};
