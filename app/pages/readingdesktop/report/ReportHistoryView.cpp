/*
 * Builds the History tab's widgets once, then redraws them from ReportPageState. The constructor
 * lays out the controls row and a two-column grid through makeColumn. It also hooks the state's
 * changed signal to m_redraw. Each chart starts as a bare placeholder widget that buildCharts
 * swaps for a ChartWidget; until then redraw shows or hides the placeholder in the chart's stead.
 * For each column, redraw picks which of the error view, the loading view and the chart shows. It
 * fills the period text, the remark and the figures, and picks between the low-reading table and
 * its empty text or error view.
 */
#include "pages/readingdesktop/report/ReportHistoryView.h"

#include "pages/readingdesktop/report/InfoIcon.h"
#include "pages/readingdesktop/report/LowReadingTable.h"
#include "pages/readingdesktop/report/ReportCharts.h"
#include "pages/readingdesktop/report/ReportPageState.h"
#include "pages/readingdesktop/report/ReportTexts.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/ChartCard.h"
#include "widgets/ChartWidget.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/ElevatedButton.h"
#include "widgets/EmptyListText.h"
#include "widgets/Error.h"
#include "widgets/Loading.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PageStyle.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>

namespace {

// Left and right margin of the scrolled content.
constexpr int kHistoryMargin = 32;
// Shared by the placeholder, the chart itself and the card's error and loading views, so swapping
// one for another does not move the rows below.
constexpr int kHistoryChartHeight = 300;

// The object name is set only when one is given, so captions and headings carry none.
QLabel *historyLabel(const QString &text, const QFont &font, const QString &colour, const QString &name = {})
{
    auto *item = plainLabel(text, font, QColor(colour), nullptr);
    if (!name.isEmpty())
        item->setObjectName(name);
    return item;
}

// The state's rows (formatted once, when their list came) as the table takes them.
QList<LowReadingTable::Row> tableRows(const QList<ReportRow> &printed)
{
    QList<LowReadingTable::Row> rows;
    // One row per printed row, so the list never grows past this.
    rows.reserve(printed.size());
    for (const ReportRow &row : printed)
        rows.append({row.time, row.value, row.state});
    return rows;
}

} // namespace

ReportHistoryView::ReportHistoryView(ReportPageState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_scroll(new QScrollArea)
    , m_exportButton(new ElevatedButton)
{
    setObjectName(QStringLiteral("reportHistory"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setObjectName(QStringLiteral("historyScroll"));
    // Screen readers announce the scrolled area as a pane named "History".
    AccessibleWidgets::setRole(m_scroll, QAccessible::Pane, QStringLiteral("History"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With the content resizable and no horizontal bar, the content is held to the viewport's
    // width and only scrolls vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageStyle::applyScrollBars(m_scroll);
    // Without auto-fill the white palette would not be painted, and the area below short content
    // would not be white.
    m_scroll->viewport()->setAutoFillBackground(true);
    QPalette background = m_scroll->viewport()->palette();
    background.setColor(QPalette::Window, Qt::white);
    m_scroll->viewport()->setPalette(background);
    outer->addWidget(m_scroll);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("historyContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kHistoryMargin, 16, kHistoryMargin, 24);
    column->setSpacing(18);

    // The export control and the period selector, at the right.
    auto *controls = new QHBoxLayout;
    controls->setSpacing(20);
    // The leading stretch pushes the button and the selector to the right edge.
    controls->addStretch(1);
    // The page's button look, as the statistics pages' header button; grey
    // and inert while an export runs.
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setChild(ElevatedButton::makeLabel(QStringLiteral("Export as PDF"),
                                                       WidgetStyle::inter(14, QFont::DemiBold)));
    m_exportButton->setRadius(20);
    m_exportButton->setPadding({22, 0, 22, 0});
    m_exportButton->setMinimumHeight(43);
    controls->addWidget(m_exportButton, 0, Qt::AlignVCenter);

    QList<DropdownItem> items;
    const QStringList periods = {QStringLiteral("Today"), QStringLiteral("Week"), QStringLiteral("Month"),
                                 QStringLiteral("Year")};
    for (int i = 0; i < periods.size(); ++i)
        items.append(labelDropdownItem(i, periods.at(i)));
    // The callbacks capture the state rather than the view.
    ReportPageState *target = &m_state;
    // Each item's value is its index in periods (0 Today to 3 Year), and that index is what
    // onPeriodPicked receives.
    m_periodSelector = new CustomDropdown(
        QStringLiteral("Today"), [target](const QVariant &value, int) { target->onPeriodPicked(value.toInt()); },
        items, DropdownStyle::standard(10), DropdownButtonStyle{}, DropdownIcon{});
    m_periodSelector->setObjectName(QStringLiteral("periodSelector"));
    m_periodSelector->setAccessibleName(QStringLiteral("Period"));
    controls->addWidget(m_periodSelector, 0, Qt::AlignVCenter);
    column->addLayout(controls);

    // Heart rate and SpO2 side by side.
    auto *columns = new QGridLayout;
    columns->setHorizontalSpacing(28);
    columns->setVerticalSpacing(10);
    using Load = ReportPageState::HistoryLoad;
    // A column's retry asks again for what of it failed.
    const auto retryFailed = [target](std::initializer_list<Load> loads) {
        // An initializer_list's elements live only as long as the call, so they are copied into a
        // QList the returned callback owns.
        return [target, loads = QList<Load>(loads)] {
            // Only loads that failed are asked for again; loads that succeeded or are on their way
            // are left alone.
            for (const Load load : loads)
                if (target->historyLoadState(load) == ReportPageState::LoadState::Failed)
                    target->reload(load);
        };
    };
    // The chart's retry covers both the statistics and the chart loads; the table's retry covers
    // only that column's low list.
    makeColumn(m_hr, columns, 0, QStringLiteral("Heart Rate"), QStringLiteral("BPM"), QStringLiteral("bpm"),
               retryFailed({Load::HeartRateStatistics, Load::HeartRateChart}),
               [target] { target->reload(Load::HeartRateLow); });
    makeColumn(m_spo2, columns, 1, QStringLiteral("SPO2"), QStringLiteral("%"), QStringLiteral("%"),
               retryFailed({Load::Spo2Statistics, Load::Spo2Chart}), [target] { target->reload(Load::Spo2Low); });
    // Equal stretch gives both columns the same width.
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    column->addLayout(columns);
    // Keeps the content at the top when it is shorter than the viewport.
    column->addStretch(1);

    m_scroll->setWidget(content);
    // Changes go through m_redraw's schedule rather than calling redraw at once.
    connect(&m_state, &ReportPageState::changed, this, [this] { m_redraw.schedule(); });
    // Draws the state as it stands before any change arrives.
    redraw();
}

void ReportHistoryView::makeColumn(Column &column, QGridLayout *grid, int gridColumn, const QString &title,
                                   const QString &unit, const QString &rowUnit, std::function<void()> retryChart,
                                   std::function<void()> retryTable)
{
    // Each add takes the next grid row. Both columns add the same items in the same order, which
    // is what keeps their rows level.
    int row = 0;
    const auto add = [grid, gridColumn, &row](auto *item) {
        // Chosen at compile time: layouts go in through addLayout, widgets through addWidget.
        if constexpr (std::is_base_of_v<QLayout, std::remove_pointer_t<decltype(item)>>)
            grid->addLayout(item, row++, gridColumn);
        else
            grid->addWidget(item, row++, gridColumn);
    };

    column.duration = historyLabel(QString(), WidgetStyle::inter(15, QFont::Medium), QStringLiteral("#5E6E91"),
                            QStringLiteral("durationText"));
    column.duration->setMinimumHeight(20);
    add(column.duration);

    column.remarkRow = new QWidget;
    auto *remarkLayout = new QHBoxLayout(column.remarkRow);
    remarkLayout->setContentsMargins(0, 0, 0, 0);
    remarkLayout->setSpacing(6);
    // As wide as it needs while the column has room (wrapped only when not).
    column.remark = new MaxLinesLabel(QString(), 3);
    column.remark->setObjectName(QStringLiteral("remarkText"));
    column.remark->setFont(WidgetStyle::inter(14, QFont::Medium));
    QPalette orange = column.remark->palette();
    orange.setColor(QPalette::WindowText, QColor::fromRgba(0xFFDB7402));
    column.remark->setPalette(orange);
    remarkLayout->addWidget(column.remark);
    auto *icon = new QLabel;
    // The pixmap is drawn for the view's device pixel ratio at the moment the column is made.
    icon->setPixmap(InfoIcon::pixmap(16, QColor::fromRgba(0xFFDB7402), devicePixelRatioF()));
    remarkLayout->addWidget(icon, 0, Qt::AlignVCenter);
    remarkLayout->addStretch(1);
    // Without a remark its row keeps its place, so both columns' charts line up.
    QSizePolicy keepPlace = column.remarkRow->sizePolicy();
    // Hidden by redraw when there is no remark; the retained size holds the row's height so the
    // two columns stay level.
    keepPlace.setRetainSizeWhenHidden(true);
    column.remarkRow->setSizePolicy(keepPlace);
    column.remarkRow->setMinimumHeight(22);
    add(column.remarkRow);

    // The title over its unit, then the three figures.
    auto *figures = new QHBoxLayout;
    figures->setSpacing(32);
    auto *caption = new QVBoxLayout;
    caption->setSpacing(0);
    caption->addWidget(historyLabel(title, WidgetStyle::inter(18, QFont::DemiBold), QStringLiteral("#1F2A56")));
    caption->addWidget(historyLabel(unit, WidgetStyle::inter(12), QStringLiteral("#888888")));
    figures->addLayout(caption);
    const QString names[] = {QStringLiteral("Lowest"), QStringLiteral("Highest"), QStringLiteral("Average")};
    for (int i = 0; i < 3; ++i) {
        auto *figure = new QVBoxLayout;
        figure->setSpacing(2);
        figure->addWidget(historyLabel(names[i], WidgetStyle::inter(13), QStringLiteral("#888888")));
        // Named figure0, figure1 and figure2, in the order Lowest, Highest, Average.
        column.figures[i] = historyLabel(QString(), WidgetStyle::inter(22, QFont::DemiBold), QStringLiteral("#202962"),
                                  QStringLiteral("figure%1").arg(i));
        column.figures[i]->setMinimumHeight(28);
        figure->addWidget(column.figures[i]);
        figures->addLayout(figure);
    }
    figures->addStretch(1);
    add(figures);

    QVBoxLayout *cardLayout = nullptr;
    auto *card = ChartCard::create(QMargins(12, 12, 8, 8), &cardLayout);
    // The chart takes this place once the page's first frame is drawn
    // (buildCharts).
    column.chartName = title == QLatin1String("SPO2") ? QStringLiteral("spo2Chart") : QStringLiteral("heartRateChart");
    column.chartSpace = new QWidget;
    column.chartSpace->setMinimumHeight(kHistoryChartHeight);
    cardLayout->addWidget(column.chartSpace);
    // The error and loading views are added to the card's layout after the placeholder. Their
    // visibility is decided only in redraw.
    const auto placeholders = ChartCard::addPlaceholders(cardLayout, kHistoryChartHeight, std::move(retryChart));
    column.chartError = placeholders.error;
    column.chartLoading = placeholders.loading;
    auto *chartCaption = historyLabel(title, WidgetStyle::inter(13, QFont::Medium), QStringLiteral("#5E6E91"));
    chartCaption->setAlignment(Qt::AlignHCenter);
    cardLayout->addWidget(chartCaption);
    add(card);

    auto *tables = new QVBoxLayout;
    tables->setSpacing(0);
    column.table = new LowReadingTable(rowUnit);
    column.table->setObjectName(QStringLiteral("lowTable"));
    tables->addWidget(column.table);
    // Without rows the table gives way to a space that says so once the
    // list has come, says that it could not be loaded when its load failed
    // (a refusal too), and is blank while it is on its way.
    column.tableSpace = new QWidget;
    // The fixed width keeps the empty text and the error view from stretching across the whole
    // column.
    column.tableSpace->setFixedWidth(400);
    column.tableSpace->setMinimumHeight(40);
    auto *spaceLayout = new QVBoxLayout(column.tableSpace);
    spaceLayout->setContentsMargins(0, 0, 0, 0);
    column.tableEmpty = emptyListText(ReportTexts::noLowReadings());
    spaceLayout->addWidget(column.tableEmpty);
    column.tableError = new Error(ReportTexts::lowReadingsFailed(), std::move(retryTable));
    column.tableError->setObjectName(QStringLiteral("lowTableError"));
    // Hidden until redraw finds that the list failed; the empty text starts visible.
    column.tableError->hide();
    spaceLayout->addWidget(column.tableError);
    tables->addWidget(column.tableSpace);
    tables->addStretch(1);
    add(tables);
}

void ReportHistoryView::buildCharts()
{
    // Only the first call builds anything; after it m_hr.chart is set and later calls return.
    if (m_hr.chart)
        return;
    for (Column *column : {&m_hr, &m_spo2}) {
        column->chart = new ChartWidget;
        column->chart->setObjectName(column->chartName);
        column->chart->setMinimumHeight(kHistoryChartHeight);
        auto *card = column->chartSpace->parentWidget();
        // replaceWidget hands back the layout item it displaced, and that item is deleted. The
        // placeholder widget is deleted next, and its pointer is cleared so redraw switches to the
        // chart.
        delete card->layout()->replaceWidget(column->chartSpace, column->chart);
        delete column->chartSpace;
        column->chartSpace = nullptr;
        // At once, not when the layout's queued show comes: an export
        // pressed meanwhile reads the chart.
        if (card->isVisible())
            column->chart->show();
    }
    // Activating the layout gives the new charts their geometry before redraw hands them a spec.
    if (layout())
        layout()->activate();
    // Fills the new charts, which start empty.
    redraw();
}

void ReportHistoryView::redraw()
{
    // Busy while the report is made, not disabled: the button keeps the
    // keyboard.
    if (!m_exportButton->hasOnPressed()) {
        ReportPageState *state = &m_state;
        m_exportButton->setOnPressed([state] {
            if (!state->isExporting())
                state->onExportPressed();
        });
    }
    m_exportButton->setBusy(m_state.isExporting());

    // Once the loads are over, a figure that did not come shows "-".
    const bool settled = !m_state.isLoading();
    using Load = ReportPageState::HistoryLoad;
    const auto drawColumn = [settled, this](Column &column, const ReportPageState::Figures &figures,
                                            ReportCharts::Kind kind, const ChartSpec &spec) {
        const bool heartRate = kind == ReportCharts::Kind::HeartRate;
        const QString statisticsFailure =
            m_state.historyLoadFailure(heartRate ? Load::HeartRateStatistics : Load::Spo2Statistics);
        const QString chartFailure = m_state.historyLoadFailure(heartRate ? Load::HeartRateChart : Load::Spo2Chart);
        // showFailure's result decides whether the error view took the chart's place. A statistics
        // failure is shown in preference to a chart failure.
        const bool failed = column.chartError->showFailure(!statisticsFailure.isEmpty() ? statisticsFailure
                                                                                        : chartFailure);
        // A chart on its way is no chart without readings.
        const bool empty = std::all_of(spec.series.cbegin(), spec.series.cend(),
                                       [](const ChartSeriesSpec &series) { return series.points.isEmpty(); });
        const bool waits = !failed && empty
            && m_state.historyLoadState(heartRate ? Load::HeartRateChart : Load::Spo2Chart)
                == ReportPageState::LoadState::OnItsWay;
        column.chartLoading->setWaiting(waits);
        // Before buildCharts there is only the placeholder, and it is shown or hidden in the
        // chart's stead.
        QWidget *chart = column.chart ? static_cast<QWidget *>(column.chart) : column.chartSpace;
        chart->setVisible(!failed && !waits);
        // A duration that ReportTexts::figure renders as "-" is left out entirely, and the label
        // then stays blank.
        const QString duration = ReportTexts::figure(figures.duration) == QLatin1String("-")
            ? QString()
            : figures.duration;
        if (column.duration->text() != duration)
            column.duration->setText(duration);
        // The literal "null" counts as no remark, which hides the row while it keeps its height.
        const QString remark = figures.remark == QLatin1String("null") ? QString() : figures.remark;
        if (column.remark->text() != remark)
            column.remark->setText(remark);
        column.remarkRow->setVisible(!remark.isEmpty());
        const QString values[] = {figures.min, figures.max, figures.avg};
        for (int i = 0; i < 3; ++i)
            column.figures[i]->setText(values[i].isEmpty() && settled && statisticsFailure.isEmpty()
                                           ? QStringLiteral("-")
                                           : ReportTexts::figure(values[i]));
        // Nothing chart-specific is drawn until buildCharts has run.
        if (column.chart) {
            column.chart->setSpec(spec);
            const bool heartRate = kind == ReportCharts::Kind::HeartRate;
            const QString unit = heartRate ? QStringLiteral(" bpm") : QStringLiteral(" %");
            const auto figure = [&column, &unit](int i) {
                const QString text = column.figures[i]->text();
                // Blank and "-" are read as they are; "72" is read as "72 bpm".
                return text.isEmpty() || text == QLatin1String("-") ? text : text + unit;
            };
            const QString what = heartRate ? QStringLiteral("Heart Rate") : QStringLiteral("SPO2");
            // Gives screen readers the chart's name and period, the three figures with their unit,
            // and how many readings the chart holds.
            column.chart->describe(
                QStringLiteral("%1 chart, %2").arg(what, duration),
                {{QStringLiteral("Lowest"), figure(0)},
                 {QStringLiteral("Highest"), figure(1)},
                 {QStringLiteral("Average"), figure(2)},
                 {QStringLiteral("Readings"), QString::number(column.chart->readingCount())}});
        }
    };
    const ReportPageState::Figures hr = m_state.shownHeartRate();
    const ReportPageState::Figures spo2 = m_state.shownSpo2();
    drawColumn(m_hr, hr, ReportCharts::Kind::HeartRate,
               ReportCharts::chartSpec(ReportCharts::Kind::HeartRate, ReportCharts::Use::History,
                                       {m_state.hrChartData(), m_state.hrLine100(), m_state.hrLine60()},
                                       m_state.chartInterval(), hr.min, hr.max));
    drawColumn(m_spo2, spo2, ReportCharts::Kind::Spo2,
               ReportCharts::chartSpec(ReportCharts::Kind::Spo2, ReportCharts::Use::History,
                                       {m_state.spo2ChartData(), m_state.spo2Line100(), m_state.spo2Line90()},
                                       m_state.chartInterval(), spo2.min, spo2.max));

    const QList<LowReadingTable::Row> hrRows = tableRows(m_state.shownHrLowRows());
    const QList<LowReadingTable::Row> spo2Rows = tableRows(m_state.shownSpo2LowRows());
    // The table and its space never show together. Inside the space, the empty text shows when the
    // list came and the error view when it failed; while the list is on its way the space is
    // blank.
    const auto drawTable = [](Column &column, const QList<LowReadingTable::Row> &rows, bool listCame, bool failed) {
        column.table->setRows(rows);
        column.table->setVisible(!rows.isEmpty());
        column.tableSpace->setVisible(rows.isEmpty());
        column.tableEmpty->setVisible(rows.isEmpty() && listCame);
        column.tableError->setVisible(rows.isEmpty() && !listCame && failed);
    };
    const auto failed = [this](Load load) {
        return m_state.historyLoadState(load) == ReportPageState::LoadState::Failed;
    };
    // A list counts as come only when it belongs to the selected period. A list for an earlier
    // period leaves the space blank, or shows the error if that load failed.
    drawTable(m_hr, hrRows, m_state.hrLowPeriod() == m_state.selectedItem(), failed(Load::HeartRateLow));
    drawTable(m_spo2, spo2Rows, m_state.spo2LowPeriod() == m_state.selectedItem(), failed(Load::Spo2Low));
}
