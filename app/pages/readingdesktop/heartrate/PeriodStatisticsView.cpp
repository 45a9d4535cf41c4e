/*
 * Builds the widget side of a period statistics page: a header with the title and one tab per
 * period, and a stack holding one page per tab, each filled on first show with the period text,
 * the advisory button, a note line, the tiles, a chart card and an error view. What each tab shows
 * comes from the Content callbacks, which read the state when called. The state's changed signal
 * leads to scheduleRedraw, and a redraw refreshes only the tabs already built. Choosing a tab
 * builds it if needed, then asks the state to reload when that period's load failed.
 */
#include "pages/readingdesktop/heartrate/PeriodStatisticsView.h"

#include "pages/readingdesktop/heartrate/PeriodStatistics.h"
#include "pages/readingdesktop/heartrate/PeriodStatisticsState.h"
#include "pages/readingdesktop/heartrate/StatisticsTile.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/ChartCard.h"
#include "widgets/ChartWidget.h"
#include "widgets/Error.h"
#include "widgets/FocusRing.h"
#include "widgets/Loading.h"
#include "widgets/PageStyle.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kStatisticsMargin = 32;
constexpr int kChartHeight = 360;

} // namespace

// Adapts a PeriodStatisticsState into Content; the callbacks capture the state by reference, so it
// must outlive the view. Tab titles come from periods 1 to 4 in order, which keeps tab index =
// period - 1 everywhere below.
PeriodStatisticsView::Content PeriodStatisticsView::statisticsContent(PeriodStatisticsState &state, const Texts &texts,
                                                                     ChartBuilder chartBuilder)
{
    Content content;
    content.title = texts.title;
    for (int period = 1; period <= PeriodStatistics::periodCount; ++period)
        content.tabTitles.append(PeriodStatistics::periodTitle(period));
    content.tileTitles = {QStringLiteral("Lowest"), QStringLiteral("Highest"), QStringLiteral("Average")};
    content.buttonText = texts.buttonText;
    content.durationText = [&state](int period) {
        // An absent period text ("null") is shown as none.
        const QString &duration = state.current(period).duration;
        // isNoData covers both "" and "null", so neither reaches the label.
        return PeriodStatistics::isNoData(duration) ? QString() : duration;
    };
    // Tile 0 reads lowest, 1 highest and any other index average. Only "" is muted: "null" and "0"
    // show "-" unmuted, and "72" with unit "%" shows "72%".
    content.tileText = [&state, unit = texts.unit](int period, int tile) {
        const PeriodStatisticsState::PeriodTexts &values = state.current(period);
        const QString &value = tile == 0 ? values.lowest : tile == 1 ? values.highest : values.average;
        return TileText{PeriodStatistics::tileText(value, unit), value.isEmpty()};
    };
    content.chart = std::move(chartBuilder);
    content.onButtonPressed = [&state](int tab) { state.onAdvisoryPressed(tab); };
    return content;
}

PeriodStatisticsView::PeriodStatisticsView(PeriodStatisticsState &state, Texts texts, ChartBuilder chartBuilder,
                                           QWidget *parent)
    : PeriodStatisticsView(static_cast<PeriodPageState &>(state),
                           statisticsContent(state, texts, std::move(chartBuilder)), parent)
{
    // The advisory flow gets this view as its context only after the delegating constructor has
    // built all the widgets.
    state.advisory().setContext(this);
}

PeriodStatisticsView::PeriodStatisticsView(PeriodPageState &state, Content content, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_content(std::move(content))
    , m_title(new QLabel(m_content.title))
    , m_tabBar(new QTabBar)
    , m_stack(new QStackedWidget)
{
    setObjectName(QStringLiteral("periodStatisticsView"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: the title at the left, the tabs at the right.
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("statisticsHeader"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kStatisticsMargin, 20, kStatisticsMargin, 0);
    headerRow->setSpacing(16);
    m_title->setObjectName(QStringLiteral("statisticsTitle"));
    m_title->setFont(WidgetStyle::inter(26, QFont::DemiBold));
    m_title->setStyleSheet(QStringLiteral("color: #1F2A56;"));
    headerRow->addWidget(m_title, 0, Qt::AlignBottom);
    headerRow->addStretch(1);

    m_tabBar->setObjectName(QStringLiteral("periodTabs"));
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    m_tabBar->setFocusPolicy(Qt::TabFocus);
    m_tabBar->setCursor(Qt::PointingHandCursor);
    m_tabBar->setFont(WidgetStyle::inter(15, QFont::DemiBold));
    m_tabBar->setStyleSheet(PageStyle::tabBarStyle());
    for (const QString &tabTitle : std::as_const(m_content.tabTitles))
        m_tabBar->addTab(tabTitle);
    headerRow->addWidget(m_tabBar, 0, Qt::AlignBottom);
    column->addWidget(header);

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("statisticsDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E1E7F5; border: none;"));
    auto *dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(kStatisticsMargin, 0, kStatisticsMargin, 0);
    dividerRow->addWidget(divider);
    column->addLayout(dividerRow);

    // Every tab has its page in the stack; its content comes when it is shown.
    for (int tab = 0; tab < m_content.tabTitles.size(); ++tab) {
        // Each slot starts as an empty page with a layout; buildTab adds its widgets later. m_tabs
        // and the stack are appended together, so a tab's index is the same in both.
        TabWidgets widgets;
        widgets.slot = new QWidget;
        widgets.slot->setObjectName(QStringLiteral("periodTab%1").arg(tab));
        auto *slotLayout = new QVBoxLayout(widgets.slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(widgets.slot);
        m_tabs.append(widgets);
    }
    column->addWidget(m_stack, 1);

    // The tabs are added before this connection, so no currentChanged from addTab arrives. The
    // explicit showTab below builds the initial tab; with no tab titles the index is -1 and
    // showTab returns.
    connect(m_tabBar, &QTabBar::currentChanged, this, &PeriodStatisticsView::showTab);
    connect(&m_state, &PeriodPageState::changed, this, &PeriodStatisticsView::scheduleRedraw);
    showTab(m_tabBar->currentIndex());
}

bool PeriodStatisticsView::isTabBuilt(int tab) const
{
    // A tab counts as built once buildTab has created its scroll area, the first widget it makes.
    return tab >= 0 && tab < m_tabs.size() && m_tabs.at(tab).scroll;
}

// These notes prefix the failure text from the state, e.g. "The figures could not be loaded. "
// followed by the failure.
QString PeriodStatisticsView::notRefreshedText(const QString &failure)
{
    return QStringLiteral("The figures shown could not be refreshed. ") + failure;
}

QString PeriodStatisticsView::figuresMissingText(const QString &failure)
{
    return QStringLiteral("The figures could not be loaded. ") + failure;
}

QString PeriodStatisticsView::chartMissingText(const QString &failure)
{
    return QStringLiteral("The chart could not be loaded. ") + failure;
}

void PeriodStatisticsView::showTab(int tab)
{
    if (tab < 0 || tab >= m_tabs.size())
        return;
    // A newly built tab is drawn at once from the state as it stands, not on the next changed
    // signal.
    if (!isTabBuilt(tab)) {
        buildTab(tab);
        redrawTab(tab);
    }
    m_stack->setCurrentIndex(tab);
    // A period whose load failed is asked for again when it is chosen.
    if (!m_state.loadFailure(tab + 1).isEmpty())
        m_state.reloadFailed();
}

void PeriodStatisticsView::buildTab(int tab)
{
    TabWidgets &widgets = m_tabs[tab];
    widgets.scroll = new QScrollArea;
    widgets.scroll->setObjectName(QStringLiteral("periodScroll%1").arg(tab));
    // The pane is announced as the page title and the tab title, e.g. the title followed by ",
    // Week".
    AccessibleWidgets::setRole(widgets.scroll, QAccessible::Pane,
                               m_content.title + QStringLiteral(", ") + m_content.tabTitles.value(tab));
    widgets.scroll->setFrameShape(QFrame::NoFrame);
    widgets.scroll->setWidgetResizable(true);
    widgets.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageStyle::applyScrollBars(widgets.scroll);
    widgets.scroll->viewport()->setAutoFillBackground(true);
    QPalette background = widgets.scroll->viewport()->palette();
    background.setColor(QPalette::Window, Qt::white);
    widgets.scroll->viewport()->setPalette(background);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("periodContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kStatisticsMargin, 20, kStatisticsMargin, 24);
    column->setSpacing(18);

    // The period text and the advisory button.
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    widgets.duration = new PlainLabel;
    widgets.duration->setObjectName(QStringLiteral("periodDuration"));
    widgets.duration->setFont(WidgetStyle::inter(17, QFont::Medium));
    widgets.duration->setStyleSheet(QStringLiteral("color: #5E6E91;"));
    row->addWidget(widgets.duration, 1);

    widgets.button = new QPushButton(m_content.buttonText);
    widgets.button->setObjectName(QStringLiteral("advisoryButton"));
    widgets.button->setCursor(Qt::PointingHandCursor);
    // The keyboard reaches it with Tab and it then shows the focus ring
    // along its rounded ends; a click leaves the focus where it is.
    widgets.button->setFocusPolicy(Qt::TabFocus);
    FocusRing::setFrame(widgets.button, widgets.button, 20);
    widgets.button->setFont(WidgetStyle::inter(14, QFont::DemiBold));
    widgets.button->setMinimumHeight(40);
    widgets.button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #444C85; color: white; border: none; border-radius: 20px; padding: 0 22px; }"
        "QPushButton:hover { background: #545D9C; }"
        "QPushButton:pressed { background: #363D6E; }"));
    // The button reports its tab index (0 Today .. 3 Year). The general constructor accepts any
    // Content, so the callback may be empty and is checked.
    connect(widgets.button, &QPushButton::clicked, this, [this, tab] {
        if (m_content.onButtonPressed)
            m_content.onButtonPressed(tab);
    });
    row->addWidget(widgets.button, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(row);

    // The note stays hidden until redrawTab gives it a text.
    widgets.stale = plainLabel(QString(), WidgetStyle::inter(14), WidgetStyle::errorRed(), nullptr);
    widgets.stale->setObjectName(QStringLiteral("periodNotRefreshed"));
    widgets.stale->setWordWrap(true);
    widgets.stale->hide();
    column->addWidget(widgets.stale);

    // The tiles.
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(20);
    // One tile per tile title, in order; redrawTab asks tileText by the same position.
    for (const QString &title : std::as_const(m_content.tileTitles)) {
        auto *tile = new StatisticsTile(title);
        widgets.tiles.append(tile);
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);

    // The chart, on a card.
    QVBoxLayout *cardLayout = nullptr;
    // ChartCard::create hands back the card's inner layout through cardLayout, which the chart and
    // the placeholders are added to.
    auto *card = ChartCard::create(QMargins(16, 16, 12, 12), &cardLayout);
    widgets.chart = new ChartWidget;
    widgets.chart->setObjectName(QStringLiteral("periodChart"));
    widgets.chart->setMinimumHeight(kChartHeight);
    cardLayout->addWidget(widgets.chart);
    const auto placeholders = ChartCard::addPlaceholders(cardLayout, kChartHeight, [this] { m_state.reloadFailed(); });
    widgets.chartError = placeholders.error;
    widgets.chartLoading = placeholders.loading;
    card->setMinimumHeight(kChartHeight + 28);
    column->addWidget(card, 1);

    // The content is set after it is filled; with widgetResizable it follows the viewport's width.
    widgets.scroll->setWidget(content);
    widgets.slot->layout()->addWidget(widgets.scroll);

    // The error view sits beside the scroll area in the slot; redrawTab shows one or the other,
    // never both.
    widgets.error = new Error(QString(), [this] { m_state.reloadFailed(); });
    widgets.error->setObjectName(QStringLiteral("periodError"));
    widgets.error->hide();
    widgets.slot->layout()->addWidget(widgets.error);
}

int PeriodStatisticsView::currentTab() const
{
    return m_tabBar->currentIndex();
}

void PeriodStatisticsView::setCurrentTab(int tab)
{
    m_tabBar->setCurrentIndex(tab);
}

void PeriodStatisticsView::scheduleRedraw()
{
    m_redraw.schedule();
}

void PeriodStatisticsView::redraw()
{
    // Unbuilt tabs are skipped; showTab draws them when they are first built.
    for (int tab = 0; tab < m_tabs.size(); ++tab) {
        if (isTabBuilt(tab))
            redrawTab(tab);
    }
}

void PeriodStatisticsView::redrawTab(int tab)
{
    const int period = tab + 1;
    TabWidgets &widgets = m_tabs[tab];
    const QString duration = m_content.durationText(period);
    if (widgets.duration->text() != duration)
        widgets.duration->setText(duration);
    bool hasFigures = false;
    // hasFigures is true as soon as any tile is unmuted, so a "null" tile counts as a figure.
    for (int i = 0; i < widgets.tiles.size(); ++i) {
        const TileText value = m_content.tileText(period, i);
        widgets.tiles[i]->setValueText(value.text, value.muted);
        hasFigures = hasFigures || !value.muted;
    }
    // While a load runs, a chart whose lists are still empty keeps its
    // picture (no flicker).
    const ChartSpec spec = m_content.chart(period);
    // True also when the spec has no series at all.
    const bool chartEmpty = std::all_of(spec.series.cbegin(), spec.series.cend(),
                                        [](const ChartSeriesSpec &series) { return series.points.isEmpty(); });
    const bool waiting = m_state.isChartLoading() && chartEmpty;
    // While a load runs, an empty spec does not replace what the chart shows. It is still set when
    // the chart holds no series yet, so the first draw always happens.
    if (!waiting || widgets.chart->spec().series.isEmpty())
        widgets.chart->setSpec(spec);

    // A failed load: the error view when nothing of the period is known; a
    // chart that could not be loaded beside figures, the error view in the
    // chart's place; else a word over what is shown.
    using Load = PeriodPageState::Load;
    const QString statisticsFailure = m_state.loadFailure(period, Load::Statistics);
    const QString chartFailure = m_state.loadFailure(period, Load::Chart);
    // A statistics failure takes precedence over a chart failure for the period-wide error view.
    const QString failure = statisticsFailure.isEmpty() ? chartFailure : statisticsFailure;
    const bool nothingShown = !hasFigures && chartEmpty;
    // E.g. a statistics failure with all tiles "" and an empty chart: the error view shows the
    // failure and the scroll area is hidden. With "72" in a tile, the same failure becomes the
    // note "The figures shown could not be refreshed. " followed by the failure.
    const bool periodFailed = !failure.isEmpty() && nothingShown;
    widgets.error->showFailure(periodFailed ? failure : QString());
    widgets.scroll->setVisible(!periodFailed);
    // The chart's error placeholder appears only when the chart failed, is empty and the whole
    // period is not already shown as failed.
    const bool chartFailed = !periodFailed && !chartFailure.isEmpty() && chartEmpty;
    widgets.chartError->showFailure(chartFailed ? chartMissingText(chartFailure) : QString());
    // A chart without an answer yet is not a period without readings.
    const bool chartWaits = !chartFailed && chartEmpty && m_state.chartWaits(period);
    widgets.chartLoading->setWaiting(chartWaits);
    widgets.chart->setVisible(!chartFailed && !chartWaits);
    QString note;
    // Only one note is shown, and none when the period-wide error view is up. A chart failure gets
    // a note only while the chart still has points, since an empty failed chart already shows its
    // own error.
    if (!periodFailed) {
        if (!statisticsFailure.isEmpty())
            note = hasFigures ? notRefreshedText(statisticsFailure) : figuresMissingText(statisticsFailure);
        else if (!chartFailure.isEmpty() && !chartFailed)
            note = notRefreshedText(chartFailure);
    }
    if (widgets.stale->text() != note)
        widgets.stale->setText(note);
    widgets.stale->setVisible(!note.isEmpty());

    // The accessible description lists each tile's title and shown text, then the chart's reading
    // count.
    QList<std::pair<QString, QString>> figures;
    for (int i = 0; i < widgets.tiles.size(); ++i)
        figures.append({m_content.tileTitles.value(i), m_content.tileText(period, i).text});
    figures.append({QStringLiteral("Readings"), QString::number(widgets.chart->readingCount())});
    // E.g. the page title, "Week" and the period text give "<title> chart, Week, <period text>".
    widgets.chart->describe(
        QStringLiteral("%1 chart, %2, %3").arg(m_content.title, m_content.tabTitles.value(tab), duration), figures);
}
