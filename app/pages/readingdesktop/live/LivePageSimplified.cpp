/*
 * Builds the Simplified layout's widget tree once, in the constructor, and afterwards only
 * rewrites label texts and the pair's placement in refresh(). The constructor puts the pair widget
 * between two stretches in m_row. It fills the pair with two columns from buildColumn, separated
 * by a divider. Each column fills a Column record with the labels that refresh() writes later.
 * refresh() passes the model's live texts through LivePageState::figureText, so unmeasured values
 * show "-". It moves the pair to the left edge while the state reports the end drawer open, and
 * the constructor calls it once so the labels are filled before the page is first shown.
 */
#include "pages/readingdesktop/live/LivePageSimplified.h"

#include "global/AppModel.h"
#include "pages/readingdesktop/live/LiveCharts.h"
#include "pages/readingdesktop/live/LivePageState.h"
#include "widgets/AssetImages.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A column as wide as designed while there is room, narrower (down to its
// minimum) where there is not.
class ColumnBox : public QWidget
{
public:
    using QWidget::QWidget;
    // Reporting the designed width lets the row give each column columnWidth while there is room.
    // With the 290 to 330 range set in buildColumn, the layout narrows the column only down to its
    // minimum. The height matches the fixed dividerHeight.
    QSize sizeHint() const override { return {LivePageSimplified::columnWidth, LivePageSimplified::dividerHeight}; }
};

// Every text on this page goes through here. The object name is set only when one is passed, which
// gives names such as "Heart RateValue" or "SPO2Lowest" to the labels that refresh() writes.
QLabel *simplifiedText(const QString &value, const QFont &font, const QString &style, QWidget *parent,
             const QString &name = {})
{
    auto *label = new PlainLabel(value, parent);
    label->setFont(font);
    label->setStyleSheet(style);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// Grey for captions, units and the update line; dark for headings and the three figures.
const QString kSimplifiedMuted = QStringLiteral("color: #7A7F9A;");
const QString kSimplifiedDark = QStringLiteral("color: #1E2033;");

} // namespace

LivePageSimplified::LivePageSimplified(LivePageState &state, AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(model)
    , m_row(new QHBoxLayout(this))
    , m_pair(new QWidget(this))
{
    setObjectName(QStringLiteral("simplifiedLayout"));
    // The pair gets 8 above and 24 below. No side margins, so the stretches alone decide where it
    // sits.
    m_row->setContentsMargins(0, 8, 0, 24);
    m_row->setSpacing(0);

    auto *pairRow = new QHBoxLayout(m_pair);
    pairRow->setContentsMargins(0, 0, 0, 0);
    // Each gap: the layout's spacing (between the columns and the divider;
    // none goes beside a spacer) and a spacer that gives way first.
    pairRow->setSpacing(minimumGutter);
    // Each gap is this spacer plus one spacing of 12. At full width that is 28 + 12 = 40, the
    // gutter. The spacer's Preferred policy lets it give way first, down to the 12 that
    // minimumPairWidth counts per gap.
    const auto gap = [pairRow] {
        pairRow->addSpacerItem(
            new QSpacerItem(gutter - minimumGutter, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    };
    m_pair->setObjectName(QStringLiteral("simplifiedPair"));

    pairRow->addWidget(buildColumn(QStringLiteral("Heart Rate"), QStringLiteral(":/assets/images/purple.png"),
                                   QStringLiteral("BPM"), QStringLiteral("bpm"), LiveCharts::heartRateColor(),
                                   m_heart));
    gap();
    auto *divider = new QWidget(m_pair);
    divider->setObjectName(QStringLiteral("simplifiedDivider"));
    // One pixel wide: the "+ 1" of minimumPairWidth. Its height equals the columns' fixed height.
    divider->setFixedSize(1, dividerHeight);
    divider->setStyleSheet(QStringLiteral("background: #E3E5EE;"));
    pairRow->addWidget(divider, 0, Qt::AlignVCenter);
    gap();
    pairRow->addWidget(buildColumn(QStringLiteral("SPO2"), QStringLiteral(":/assets/images/agehalf.png"),
                                   QStringLiteral("%"), QStringLiteral("%"), LiveCharts::spo2Color(), m_spo2));
    // Kept apart from the Column records so the test accessors can hand out the two value labels.
    m_heartValue = m_heart.value;
    m_spo2Value = m_spo2.value;

    // Equal stretches on both sides centre the pair. refresh() zeroes the first one to push the
    // pair to the left edge.
    m_row->addStretch(1);
    m_row->addWidget(m_pair);
    m_row->addStretch(1);
    refresh();
}

QWidget *LivePageSimplified::buildColumn(const QString &heading, const QString &icon, const QString &unit,
                                         const QString &figureUnit, const QColor &accent, Column &column)
{
    auto *box = new ColumnBox(m_pair);
    // The column ranges from minimumColumnWidth to columnWidth, 290 to 330, and its height is
    // fixed to the divider's.
    box->setMinimumWidth(minimumColumnWidth);
    box->setMaximumWidth(columnWidth);
    box->setFixedHeight(dividerHeight);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretches split as 2 above and 3 below (see the end of this method), which sets the
    // content a little above the middle of the 465-high box.
    layout->addStretch(2);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addStretch(1);
    head->addWidget(simplifiedText(heading, WidgetStyle::inter(22, QFont::DemiBold), kSimplifiedDark, box));
    auto *iconLabel = new QLabel(box);
    iconLabel->setFixedSize(28, 28);
    iconLabel->setScaledContents(true);
    iconLabel->setPixmap(AssetImages::pixmap(icon));
    head->addWidget(iconLabel);
    head->addStretch(1);
    layout->addLayout(head);
    layout->addSpacing(18);

    auto *valueRow = new QHBoxLayout;
    valueRow->setSpacing(8);
    // The large value takes the accent colour as a "#rrggbb" name, so each column reads in its
    // chart's colour. It starts empty until refresh() fills it.
    column.value = simplifiedText(QString(), WidgetStyle::inter(76, QFont::Bold),
                        QStringLiteral("color: %1;").arg(accent.name()), box, heading + QStringLiteral("Value"));
    // Keeps its line while the value is still empty.
    column.value->setMinimumHeight(column.value->fontMetrics().height());
    valueRow->addWidget(column.value, 0, Qt::AlignBottom);
    auto *unitLabel = simplifiedText(unit, WidgetStyle::inter(24, QFont::DemiBold), kSimplifiedMuted, box);
    // The bottom margin of 14 lifts the unit above the bottom edge that it and the 76-point value
    // are both aligned to.
    unitLabel->setContentsMargins(0, 0, 0, 14);
    valueRow->addWidget(unitLabel, 0, Qt::AlignBottom);
    valueRow->addStretch(1);
    // With a stretch on either side, the value and unit sit together in the middle of the column.
    valueRow->insertStretch(0, 1);
    layout->addLayout(valueRow);

    column.updated = simplifiedText(QString(), WidgetStyle::inter(15), kSimplifiedMuted, box, heading + QStringLiteral("Updated"));
    column.updated->setAlignment(Qt::AlignHCenter);
    layout->addWidget(column.updated);
    layout->addSpacing(40);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(0);
    // Each cell gets stretch 1, so Lowest, Highest and Average split the width in thirds. The
    // label is written through the reference, which sets the matching Column field.
    const auto figure = [&](const QString &caption, QLabel *&valueLabel) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(4);
        auto *captionLabel = simplifiedText(caption, WidgetStyle::inter(14), kSimplifiedMuted, box);
        captionLabel->setAlignment(Qt::AlignHCenter);
        cell->addWidget(captionLabel);
        valueLabel = simplifiedText(QString(), WidgetStyle::inter(22, QFont::DemiBold), kSimplifiedDark, box,
                          heading + caption);
        valueLabel->setAlignment(Qt::AlignHCenter);
        cell->addWidget(valueLabel);
        figures->addLayout(cell, 1);
    };
    figure(QStringLiteral("Lowest"), column.lowest);
    figure(QStringLiteral("Highest"), column.highest);
    figure(QStringLiteral("Average"), column.average);
    // The figures carry their own unit, "bpm" for heart rate where the heading shows "BPM", and
    // "%" for SpO2.
    column.unit = figureUnit;
    layout->addLayout(figures);
    layout->addStretch(3);
    return box;
}

void LivePageSimplified::refresh()
{
    // The big value is shown without a unit, since the unit label beside it already shows one. The
    // figures append column.unit: "62" becomes "62 bpm", and "0", "null" or empty become "-".
    const auto show = [](const Column &column, const QString &value, const QString &updated, const QString &lowest,
                         const QString &highest, const QString &average) {
        const auto figure = [&](const QString &text) { return LivePageState::figureText(text, column.unit); };
        column.value->setText(LivePageState::figureText(value));
        column.updated->setText(updated);
        column.lowest->setText(figure(lowest));
        column.highest->setText(figure(highest));
        column.average->setText(figure(average));
    };
    show(m_heart, m_model.liveHeartRate, m_model.heartRateUpdatedText, m_model.heartRateLowest,
         m_model.heartRateHighest, m_model.heartRateAverage);
    show(m_spo2, m_model.liveSpo2, m_model.spo2UpdatedText, m_model.spo2Lowest, m_model.spo2Highest,
         m_model.spo2Average);

    // The stretch is touched only when the placement changes. At stretch 0 the left stretch
    // collapses and the right one takes all the slack, so the pair sits at the left edge beside
    // the open drawer.
    const bool centred = !m_state.endDrawerOpen();
    if (centred != m_centred) {
        m_centred = centred;
        m_row->setStretch(0, centred ? 1 : 0);
    }
}
