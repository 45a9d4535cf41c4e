#pragma once

// The screen of a period page, drawn from its state: a header row with the
// title and the tab bar of the four periods (the selected tab underlined),
// and below it the selected tab's content, which scrolls: the period text
// with the page's button, three statistics tiles and the period's chart.
// The heart-rate and SpO2 pages show Today / Week / Month / Year with the
// tiles Lowest, Highest and Average and the advisory button; other period
// pages say what they show in a Content.
//
// A tab's widgets are built when the tab is first shown: the selected one
// with the view, the others when they are selected (the state loads every
// period from the start all the same, and a tab built later shows what it
// holds at once). The view redraws when the state changes (several changes in
// one pass of the event loop make one redraw). Selecting a tab only changes
// what is shown, unless its period's load failed: it is then loaded again.
//
// A period whose load failed and that has nothing to show shows the error
// view with "Retry" in place of its content. A chart that could not be
// loaded beside figures that came has the error view with "Retry" in the
// chart's place; figures that could not be loaded are said above what is
// shown, as are figures or a chart (of an earlier load) that could not be
// refreshed. A figure that has not come is blank. While a chart waits for
// its first answer its place shows the loading indicator (after a moment),
// never the empty chart of a period without readings.

#include "widgets/ChartSpec.h"
#include "widgets/CoalescedCall.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class ChartWidget;
class Error;
class Loading;
class PeriodPageState;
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

    // A tile's value; a muted one stands for a figure that has not arrived.
    struct TileText
    {
        QString text;
        bool muted = false;
    };

    // What a period page shows, read from its state at every redraw.
    struct Content
    {
        QString title;
        QStringList tabTitles;  // the four periods
        QStringList tileTitles; // the three tiles
        QString buttonText;
        std::function<QString(int period)> durationText;
        std::function<TileText(int period, int tile)> tileText;
        ChartBuilder chart;
        std::function<void(int tab)> onButtonPressed;
    };

    PeriodStatisticsView(PeriodPageState &state, Content content, QWidget *parent = nullptr);
    // A heart-rate or SpO2 page: its period texts, tiles in the unit and the
    // advisory flow behind the button.
    PeriodStatisticsView(PeriodStatisticsState &state, Texts texts, ChartBuilder chartBuilder,
                         QWidget *parent = nullptr);

    static Content statisticsContent(PeriodStatisticsState &state, const Texts &texts, ChartBuilder chartBuilder);

    // The selected tab: 0 Today .. 3 Year.
    int currentTab() const;
    void setCurrentTab(int tab);

    QLabel *titleLabel() const { return m_title; }
    QTabBar *tabBar() const { return m_tabBar; }
    // Whether the tab's widgets have been built (it has been shown).
    bool isTabBuilt(int tab) const;
    // A tab's pieces; null until the tab is built.
    QLabel *durationLabel(int tab) const { return m_tabs.at(tab).duration; }
    QPushButton *advisoryButton(int tab) const { return m_tabs.at(tab).button; }
    // 0 Lowest, 1 Highest, 2 Average.
    StatisticsTile *tile(int tab, int which) const { return m_tabs.at(tab).tiles.value(which); }
    ChartWidget *chart(int tab) const { return m_tabs.at(tab).chart; }
    QScrollArea *scrollArea(int tab) const { return m_tabs.at(tab).scroll; }
    // The error view of a period with nothing to show, and the line over
    // figures that could not be refreshed; null until the tab is built.
    Error *errorView(int tab) const { return m_tabs.at(tab).error; }
    QLabel *staleNote(int tab) const { return m_tabs.at(tab).stale; }
    // The chart's place when its chart could not be loaded, and while it
    // waits for its first answer; null until the tab is built.
    Error *chartErrorView(int tab) const { return m_tabs.at(tab).chartError; }
    Loading *chartLoading(int tab) const { return m_tabs.at(tab).chartLoading; }

    // The line over a period's figures when a load of it failed: figures
    // of an earlier load that could not be refreshed, or the figures or the
    // chart that could not be loaded while the rest came.
    static QString notRefreshedText(const QString &failure);
    static QString figuresMissingText(const QString &failure);
    static QString chartMissingText(const QString &failure);

    // Draws every built tab from the state at once.
    void redraw();

private:
    struct TabWidgets
    {
        QScrollArea *scroll = nullptr;
        QLabel *duration = nullptr;
        QPushButton *button = nullptr;
        QList<StatisticsTile *> tiles;
        ChartWidget *chart = nullptr;
        Error *error = nullptr;
        QLabel *stale = nullptr;
        Error *chartError = nullptr;
        Loading *chartLoading = nullptr;
        QWidget *slot = nullptr; // the tab's page in the stack, empty until built
    };

    // Shows a tab, building it first when it is shown for the first time.
    void showTab(int tab);
    void buildTab(int tab);
    void redrawTab(int tab);
    void scheduleRedraw();

    PeriodPageState &m_state;
    Content m_content;
    QLabel *m_title;
    QTabBar *m_tabBar;
    QStackedWidget *m_stack;
    QList<TabWidgets> m_tabs;
    CoalescedCall m_redraw{this, [this] { redraw(); }};
};
