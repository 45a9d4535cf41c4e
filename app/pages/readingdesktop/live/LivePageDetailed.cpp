/*
 * Builds and fills the Detailed layout of the live page: a time line, then sections for sedentary
 * time, heart rate and SpO2, each a fixed-width block of figures beside a chart, with thin
 * dividers between them. The constructor lays everything out once and ends with refresh(), which
 * LivePage::redraw() calls again whenever the Detailed layout is shown. refresh() rewrites every
 * label from the shared AppModel and the LivePageState, and hands the charts to refreshCharts(),
 * which rebuilds them only when their data changed. A ChartAlignment owned by this widget links
 * the three charts so their time axes line up.
 */
#include "pages/readingdesktop/live/LivePageDetailed.h"

#include "global/AppModel.h"
#include "global/Clock.h"
#include "global/DateConversions.h"
#include "pages/readingdesktop/live/LiveCharts.h"
#include "pages/readingdesktop/live/LivePageState.h"
#include "widgets/AssetImages.h"
#include "widgets/ChartAlignment.h"
#include "widgets/ChartWidget.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Width of each section's figure block; with the same 16 px row spacing everywhere, every chart
// starts at the same offset and takes all the remaining width.
constexpr int kInfoWidth = 300;

const QString kDetailedMuted = QStringLiteral("color: #7A7F9A;");
const QString kDetailedDark = QStringLiteral("color: #1E2033;");

// Makes a PlainLabel with the given font and style sheet; an empty name leaves the object name
// unset, which is how captions and units are made.
QLabel *detailedText(const QString &value, const QFont &font, const QString &style, QWidget *parent,
             const QString &name = {})
{
    auto *label = new PlainLabel(value, parent);
    label->setFont(font);
    label->setStyleSheet(style);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// A one-pixel rule whose colour comes from a style-sheet background, used between the three
// sections.
QWidget *detailedDivider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E3E5EE;"));
    return line;
}

// A heading row of the title and, only for a non-empty icon path, a 24 by 24 picture scaled from
// the asset image; the trailing stretch keeps both on the left.
QLayout *detailedHeading(const QString &title, const QString &icon, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(detailedText(title, WidgetStyle::inter(20, QFont::DemiBold), kDetailedDark, parent));
    if (!icon.isEmpty()) {
        auto *picture = new QLabel(parent);
        picture->setFixedSize(24, 24);
        picture->setScaledContents(true);
        picture->setPixmap(AssetImages::pixmap(icon));
        row->addWidget(picture);
    }
    row->addStretch(1);
    return row;
}

// A caption above a figure.
QLayout *figure(const QString &caption, QLabel *value, QWidget *parent)
{
    // The trailing stretch keeps caption and value at the top when the row grows to the chart's
    // fixed height.
    auto *cell = new QVBoxLayout;
    cell->setSpacing(4);
    cell->addWidget(detailedText(caption, WidgetStyle::inter(14), kDetailedMuted, parent));
    cell->addWidget(value);
    cell->addStretch(1);
    return cell;
}

} // namespace

LivePageDetailed::LivePageDetailed(LivePageState &state, AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(model)
{
    setObjectName(QStringLiteral("detailedLayout"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 24);
    layout->setSpacing(12);

    // Starts empty; refresh() writes the local time into it each time it runs.
    m_timeLine = detailedText(QString(), WidgetStyle::inter(15), kDetailedMuted, this, QStringLiteral("timeLine"));
    layout->addWidget(m_timeLine);

    // Every chart is fixed at chartHeight but expands sideways, so widening the page only widens
    // the charts.
    const auto chart = [this](const QString &name) {
        auto *widget = new ChartWidget(this);
        widget->setObjectName(name);
        widget->setFixedHeight(chartHeight);
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return widget;
    };
    // Wraps a section's figures in a fixed-width box with a 6 px top margin and gives the chart
    // stretch 1 beside it.
    const auto row = [this](QLayout *info, ChartWidget *chartWidget) {
        auto *line = new QHBoxLayout;
        line->setSpacing(16);
        auto *infoBox = new QWidget(this);
        infoBox->setFixedWidth(kInfoWidth);
        infoBox->setLayout(info);
        info->setContentsMargins(0, 6, 0, 0);
        line->addWidget(infoBox);
        line->addWidget(chartWidget, 1);
        return line;
    };

    // Sedentary time.
    layout->addLayout(detailedHeading(QStringLiteral("Sedentary Time"), QString(), this));
    m_uninterrupted = detailedText(QString(), WidgetStyle::inter(22, QFont::DemiBold), kDetailedDark, this,
                           QStringLiteral("uninterrupted"));
    m_sedentaryTotal = detailedText(QString(), WidgetStyle::inter(22, QFont::DemiBold), kDetailedDark, this,
                            QStringLiteral("sedentaryTotal"));
    auto *sedentaryInfo = new QHBoxLayout;
    sedentaryInfo->setSpacing(24);
    sedentaryInfo->addLayout(figure(QStringLiteral("Uninterrupted"), m_uninterrupted, this), 1);
    sedentaryInfo->addLayout(figure(QStringLiteral("Total"), m_sedentaryTotal, this), 1);
    m_sedentaryChart = chart(QStringLiteral("sedentaryChart"));
    layout->addLayout(row(sedentaryInfo, m_sedentaryChart));
    layout->addWidget(detailedDivider(this));

    // Heart rate.
    const QString heartStyle = QStringLiteral("color: %1;").arg(LiveCharts::heartRateColor().name());
    const QString spo2Style = QStringLiteral("color: %1;").arg(LiveCharts::spo2Color().name());
    layout->addLayout(detailedHeading(QStringLiteral("Heart Rate"), QStringLiteral(":/assets/images/heart.png"), this));
    m_heartValue = detailedText(QString(), WidgetStyle::inter(40, QFont::Bold), heartStyle, this,
                        QStringLiteral("detailedHeartRate"));
    m_heartUpdated = detailedText(QString(), WidgetStyle::inter(14), kDetailedMuted, this, QStringLiteral("detailedHeartRateUpdated"));
    m_heartAverage = detailedText(QString(), WidgetStyle::inter(22, QFont::DemiBold), kDetailedDark, this,
                          QStringLiteral("detailedHeartRateAverage"));
    m_heartRateChart = chart(QStringLiteral("heartRateChart"));
    // The figures keep their lines while they are still empty.
    for (QLabel *label : {m_uninterrupted, m_sedentaryTotal, m_heartValue, m_heartUpdated, m_heartAverage})
        label->setMinimumHeight(label->fontMetrics().height());
    {
        auto *info = new QHBoxLayout;
        info->setSpacing(24);
        auto *current = new QVBoxLayout;
        current->setSpacing(2);
        auto *valueRow = new QHBoxLayout;
        valueRow->setSpacing(6);
        valueRow->addWidget(m_heartValue, 0, Qt::AlignBottom);
        auto *unit = detailedText(QStringLiteral("BPM"), WidgetStyle::inter(16, QFont::DemiBold), kDetailedMuted, this);
        // Both widgets sit on the row's bottom edge; this margin raises the 16 pt unit 7 px above
        // the bottom of the 40 pt value.
        unit->setContentsMargins(0, 0, 0, 7);
        valueRow->addWidget(unit, 0, Qt::AlignBottom);
        valueRow->addStretch(1);
        current->addLayout(valueRow);
        current->addWidget(m_heartUpdated);
        current->addStretch(1);
        info->addLayout(current, 1);
        info->addLayout(figure(QStringLiteral("Average"), m_heartAverage, this), 1);
        layout->addLayout(row(info, m_heartRateChart));
    }
    layout->addWidget(detailedDivider(this));

    // SpO2.
    layout->addLayout(detailedHeading(QStringLiteral("SPO2        "), QStringLiteral(":/assets/images/agehalf.png"), this));
    m_spo2Value = detailedText(QString(), WidgetStyle::inter(40, QFont::Bold), spo2Style, this, QStringLiteral("detailedSpo2"));
    m_spo2Updated = detailedText(QString(), WidgetStyle::inter(14), kDetailedMuted, this, QStringLiteral("detailedSpo2Updated"));
    m_spo2Average = detailedText(QString(), WidgetStyle::inter(22, QFont::DemiBold), kDetailedDark, this,
                         QStringLiteral("detailedSpo2Average"));
    m_spo2Chart = chart(QStringLiteral("spo2Chart"));
    // The SpO2 figures reserve one line of their own font's height, as the sedentary and heart
    // figures do above.
    for (QLabel *label : {m_spo2Value, m_spo2Updated, m_spo2Average})
        label->setMinimumHeight(label->fontMetrics().height());
    {
        auto *info = new QHBoxLayout;
        info->setSpacing(24);
        auto *current = new QVBoxLayout;
        current->setSpacing(2);
        auto *valueRow = new QHBoxLayout;
        valueRow->setSpacing(6);
        valueRow->addWidget(m_spo2Value, 0, Qt::AlignBottom);
        auto *unit = detailedText(QStringLiteral("%"), WidgetStyle::inter(16, QFont::DemiBold), kDetailedMuted, this);
        unit->setContentsMargins(0, 0, 0, 7);
        valueRow->addWidget(unit, 0, Qt::AlignBottom);
        valueRow->addStretch(1);
        current->addLayout(valueRow);
        current->addWidget(m_spo2Updated);
        current->addStretch(1);
        info->addLayout(current, 1);
        info->addLayout(figure(QStringLiteral("Average"), m_spo2Average, this), 1);
        layout->addLayout(row(info, m_spo2Chart));
    }
    layout->addStretch(1);

    // The three time axes line up.
    auto *alignment = new ChartAlignment(this);
    // All three charts join one alignment object, parented to this widget so it lives as long as
    // the layout.
    for (ChartWidget *chartWidget : {m_sedentaryChart, m_heartRateChart, m_spo2Chart})
        alignment->add(chartWidget);
    // Filling the labels here means a freshly built layout already shows the current figures
    // before the page's next redraw.
    refresh();
}

QString LivePageDetailed::timeLine()
{
    // The current time is formatted as a UTC string first, because setDateTimeUtcToLocalNew takes
    // that string and writes it in local time with the second pattern.
    const QString utc = Clock::now().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Any std::exception from the conversion is logged and gives an empty time line instead of
    // leaving refresh() half done.
    try {
        return setDateTimeUtcToLocalNew(utc, QStringLiteral("HH:mm EEEE, d MMMM yyyy"));
    } catch (const std::exception &error) {
        qWarning().noquote() << "The time line could not be written:" << error.what();
        return {};
    }
}

void LivePageDetailed::refresh()
{
    m_timeLine->setText(timeLine());
    // An empty topSedentary shows "-"; the sedentary total likewise shows "-" when the state has
    // no value.
    m_uninterrupted->setText(m_model.topSedentary.isEmpty() ? QStringLiteral("-") : m_model.topSedentary);
    m_sedentaryTotal->setText(m_state.sedentaryTotalText().value_or(QStringLiteral("-")));
    m_heartValue->setText(LivePageState::figureText(m_model.liveHeartRate));
    // The updated texts are copied as they are; while empty, their minimum height keeps the layout
    // from shifting.
    m_heartUpdated->setText(m_model.heartRateUpdatedText);
    m_heartAverage->setText(LivePageState::figureText(m_model.heartRateAverage));
    m_spo2Value->setText(LivePageState::figureText(m_model.liveSpo2));
    m_spo2Updated->setText(m_model.spo2UpdatedText);
    m_spo2Average->setText(LivePageState::figureText(m_model.spo2Average));
    // Charts come last; the label texts above are rewritten on every call, including the page's
    // 15-second clock redraws.
    refreshCharts();
}

void LivePageDetailed::refreshCharts()
{
    // The four min/max texts joined by '|' form one key, for example "55|120|94|99" for heart rate
    // 55 to 120 and SpO2 94 to 99, so any change in them counts as a change.
    const QString statistics = m_state.heartRateMinText() + QLatin1Char('|') + m_state.heartRateMaxText()
        + QLatin1Char('|') + m_state.spo2MinText() + QLatin1Char('|') + m_state.spo2MaxText();
    // With the same chart revision and the same key, the specs built last time still hold, so the
    // charts are not rebuilt on a refresh that only moved the clock.
    if (m_state.chartRevision() == m_shownRevision && statistics == m_shownStatistics)
        return;
    // Both markers are stored before rebuilding, so the next refresh compares against the data
    // drawn now.
    m_shownRevision = m_state.chartRevision();
    m_shownStatistics = statistics;
    m_sedentaryChart->setSpec(LiveCharts::sedentary(m_state.sedentaryPoints(), m_state.sedentaryLine()));
    m_heartRateChart->setSpec(LiveCharts::heartRate(m_state.heartRatePoints(), m_state.heartRateLine60(),
                                                    m_state.heartRateLine80(), m_state.heartRateLine100(),
                                                    m_state.heartRateMinText(), m_state.heartRateMaxText()));
    m_spo2Chart->setSpec(LiveCharts::spo2(m_state.spo2Points(), m_state.spo2Line80(), m_state.spo2Line90(),
                                          m_state.spo2Line100(), m_state.spo2MinText(), m_state.spo2MaxText()));
    // Point counts become plain decimal text, for example 3 readings giving "3".
    const auto count = [](qsizetype points) { return QString::number(points); };
    // Besides its spec, each chart gets a title and name/value pairs: the sedentary total or the
    // lowest and highest figures, and the number of readings.
    m_sedentaryChart->describe(QStringLiteral("Sedentary time chart, today"),
                               {{QStringLiteral("Total"), m_state.sedentaryTotalText().value_or(QStringLiteral("-"))},
                                {QStringLiteral("Readings"), count(m_state.sedentaryPoints().size())}});
    m_heartRateChart->describe(QStringLiteral("Heart rate chart, today"),
                               {{QStringLiteral("Lowest"), m_state.heartRateMinText()},
                                {QStringLiteral("Highest"), m_state.heartRateMaxText()},
                                {QStringLiteral("Readings"), count(m_state.heartRatePoints().size())}});
    m_spo2Chart->describe(QStringLiteral("SpO2 chart, today"),
                          {{QStringLiteral("Lowest"), m_state.spo2MinText()},
                           {QStringLiteral("Highest"), m_state.spo2MaxText()},
                           {QStringLiteral("Readings"), count(m_state.spo2Points().size())}});
}
