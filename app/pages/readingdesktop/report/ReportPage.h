#pragma once

// The report page of the "Report" menu entry, drawn from its state
// (ReportPageState, created with the page, its loads started once the page's
// first frame is drawn): the disclaimer box, the heading "Report" with the
// tabs "History" and "Journal", and the selected tab (the Journal's built
// when it is first shown).
// While the export waits for the page's loads and builds the report, a
// half-transparent layer with a spinner and "Cancel" lies over the whole
// page and takes its input. A pressed day's
// journal opens in a popup over the page; a failed export says so in an
// alert.

#include "widgets/OverlayDialog.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class JournalView;

class QLabel;
class QStackedWidget;
class QTabBar;
class ReportHistoryView;
class ReportPageState;

namespace responseJournal {
class ResponseJournal;
}

class ReportPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPage(QWidget *parent = nullptr);

    ReportPageState *state() const { return m_state; }
    ReportHistoryView *history() const { return m_history; }
    // The Journal tab: null until it is first shown.
    JournalView *journal() const { return m_journal; }
    QTabBar *tabBar() const { return m_tabs; }
    QLabel *disclaimer() const { return m_disclaimer; }
    QWidget *loaderLayer() const { return m_loader; }
    // The day popup shown now (null when none).
    OverlayDialog *dayPopup() const { return m_popup; }

    // Opens the popup of a day's journal over the page.
    void openDialog(const responseJournal::ResponseJournal &journal, QDate day);

    // The disclaimer's text.
    static QString disclaimerText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    ReportPageState *m_state;
    QLabel *m_disclaimer;
    QTabBar *m_tabs;
    QStackedWidget *m_stack;
    ReportHistoryView *m_history;
    JournalView *m_journal = nullptr;
    QWidget *m_loader;
    QPointer<OverlayDialog> m_popup;
    bool m_loadsStarted = false;
};
