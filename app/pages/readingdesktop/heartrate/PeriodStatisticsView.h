#pragma once

// The screen of a statistics page, drawn from its state: a header row with
// the title and the Today / Week / Month / Year tab bar (the selected tab
// underlined), and below it the selected tab's content, which scrolls: the
// period text with the advisory button, the three tiles (Lowest, Highest,
// Average) and the period's chart.
//
// The view redraws when the state changes (several changes in one pass of
// the event loop make one redraw). Selecting a tab only changes what is
// shown.

#include "widgets/ChartSpec.h"
#include "widgets/CoalescedCall.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ChartWidget;
class PeriodStatisticsState;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class StatisticsTile;

class PeriodStatisticsView : public QWidget
{
    Q_OBJECT
public:
    struct Texts
    {
        QString title;      // "Heart Rate"
        QString unit;       // "bpm"
        QString buttonText; // "What does my heart rate mean?"
    };
    // The chart of a period (1 Today .. 4 Year) as the state holds it now.
    using ChartBuilder = std::function<ChartSpec(int period)>;

    PeriodStatisticsView(PeriodStatisticsState &state, Texts texts, ChartBuilder chartBuilder,
                         QWidget *parent = nullptr);

    // The selected tab: 0 Today .. 3 Year.
    int currentTab() const;
    void setCurrentTab(int tab);

    QLabel *titleLabel() const { return m_title; }
    QTabBar *tabBar() const { return m_tabBar; }
    QLabel *durationLabel(int tab) const { return m_tabs.at(tab).duration; }
    QPushButton *advisoryButton(int tab) const { return m_tabs.at(tab).button; }
    // 0 Lowest, 1 Highest, 2 Average.
    StatisticsTile *tile(int tab, int which) const { return m_tabs.at(tab).tiles.at(which); }
    ChartWidget *chart(int tab) const { return m_tabs.at(tab).chart; }
    QScrollArea *scrollArea(int tab) const { return m_tabs.at(tab).scroll; }

    // Draws every tab from the state at once.
    void redraw();

private:
    struct TabWidgets
    {
        QScrollArea *scroll = nullptr;
        QLabel *duration = nullptr;
        QPushButton *button = nullptr;
        QList<StatisticsTile *> tiles;
        ChartWidget *chart = nullptr;
    };

    QWidget *makeTab(int tab);
    void scheduleRedraw();

    PeriodStatisticsState &m_state;
    Texts m_texts;
    ChartBuilder m_chartBuilder;
    QLabel *m_title;
    QTabBar *m_tabBar;
    QStackedWidget *m_stack;
    QList<TabWidgets> m_tabs;
    CoalescedCall m_redraw{this, [this] { redraw(); }};
};
