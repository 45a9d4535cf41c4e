#pragma once

// The sedentary-time page of the "Sedentary Time" menu entry: its state
// (SedentaryPageState, created with the page) drawn by a
// PeriodStatisticsView titled "Sedentary Time", with the tabs Day, Week,
// Month and Year, the tiles Shortest, Longest and Total (a value of "0" shows
// "-", any other as it stands; a tile still empty after a statistics pass, a
// muted "-") and the button "What does my sedentary time mean?", which opens
// the info dialog.

#include "pages/readingdesktop/heartrate/PeriodStatisticsView.h"

#include <QWidget>

class OverlayDialog;
class SedentaryPageState;

class SedentaryPage : public QWidget
{
    Q_OBJECT
public:
    explicit SedentaryPage(QWidget *parent = nullptr);

    SedentaryPageState *state() const { return m_state; }
    PeriodStatisticsView *view() const { return m_view; }

    // Opens the info dialog over the context's window (a modal card that a
    // tap outside its texts closes); the dialog reports `finished` when it
    // has been closed.
    OverlayDialog *showDialogFunc(QWidget *context);

    // What the view shows of the state; `onButtonPressed` gets the tab.
    static PeriodStatisticsView::Content content(const SedentaryPageState &state,
                                                 std::function<void(int tab)> onButtonPressed);
    // A tile's text: "0" shows "-", any other text as it stands.
    static QString tileText(const QString &value);
    // The info button's text, which names the dialog it opens.
    static QString infoTitle();

private:
    SedentaryPageState *m_state;
    PeriodStatisticsView *m_view;
};
