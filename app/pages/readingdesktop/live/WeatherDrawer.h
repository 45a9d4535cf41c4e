#pragma once

// The content of the live page's weather drawer, from top to bottom: the
// device connection line (only while the "battery" flag is set; a tap on this
// area closes the drawer), the heading "Forecast", the place search field,
// and the tabs "Today", "Tomorrow" and "5 days", each a scrolling column with
// its weather card and a feeling card of its own. When the forecast could
// not be loaded and no weather is shown, each weather card says so, with
// Retry.
//
// It draws from the live page's state (LivePageState, with its LiveWeather)
// and redraws on its changed(); the weather cards are rebuilt only when the
// weather changed. The place suggestions float above the window in a
// SuggestionOverlay placed under the search field.

#include "pages/readingdesktop/live/SuggestionOverlay.h"

#include <QPointer>
#include <QWidget>

#include <limits>

class FeelingCard;
class LivePageState;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class SuggestionOverlay;
class WeatherDrawerCard;

class WeatherDrawer : public QWidget
{
    Q_OBJECT
public:
    // The panel's width (the search field 246 wide in it).
    static constexpr int panelWidth = 266;

    WeatherDrawer(LivePageState &state, QWidget *parent = nullptr);
    ~WeatherDrawer() override;

    QSize sizeHint() const override { return {panelWidth, 784}; }

    // The pieces, for the page and for tests.
    QWidget *connectionArea() const { return m_connectionArea; }
    QLabel *connectionLabel() const { return m_connectionLabel; }
    QLineEdit *searchField() const { return m_searchField; }
    QTabBar *tabBar() const { return m_tabBar; }
    QStackedWidget *tabView() const { return m_tabView; }
    WeatherDrawerCard *todayCard() const { return m_todayCard; }
    WeatherDrawerCard *tomorrowCard() const { return m_tomorrowCard; }
    WeatherDrawerCard *fiveDayCard() const { return m_fiveDayCard; }
    FeelingCard *feelingCard(int tab) const;
    SuggestionOverlay *suggestionOverlay() const { return m_overlay; }
    // Whether the suggestion panel is on screen.
    bool suggestionOverlayVisible() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void redraw();
    void rebuildCards();
    void buildToday();
    void buildTomorrow();
    void buildFiveDays();
    void buildFailed(WeatherDrawerCard *card);
    void syncOverlay();
    void watchAncestors();
    void onConnectionTapped();
    QScrollArea *makeTab(WeatherDrawerCard *card, int index);

    LivePageState &m_state;
    QWidget *m_connectionArea;
    QLabel *m_connectionLabel;
    QWidget *m_searchBox;
    QLineEdit *m_searchField;
    QTabBar *m_tabBar;
    QStackedWidget *m_tabView;
    WeatherDrawerCard *m_todayCard;
    WeatherDrawerCard *m_tomorrowCard;
    WeatherDrawerCard *m_fiveDayCard;
    FeelingCard *m_feelingCards[3] = {};
    QPointer<SuggestionOverlay> m_overlay;
    QList<QPointer<QObject>> m_watched;
    quint64 m_builtRevision = std::numeric_limits<quint64>::max();
    QString m_builtDateLine;
    QString m_builtFailure; // the failure the cards say, when no weather came
};
