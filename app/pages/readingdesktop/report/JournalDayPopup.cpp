/*
 * Builds the day popup's content from a ResponseJournal and a date: a close button, a title, a
 * journal table and a statistics table, stacked in one column. The close button only emits
 * closeRequested. The tables read optional blocks of the journal, and a missing block counts the
 * same as a missing field within it. Each value label is kept in m_title, m_values, m_remarks or
 * m_statistics, so the header's accessors can return it. The two local helpers give every label
 * the same word wrap and colour, and give both tables the same rounded frame.
 */
#include "pages/readingdesktop/report/JournalDayPopup.h"

#include "pages/readingdesktop/report/ReportTexts.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const kPopupIndigo = "#444C85";
const char *const kPopupOrange = "#DB7402";
const char *const kPopupDark = "#2F2C3D";
const char *const kPopupGrey = "#888888";

// The background argument is pasted as written after the colour declaration, so it must be a whole
// declaration ending in a semicolon, or empty. Word wrap lets a long value or remark break over
// lines instead of widening its column.
QLabel *cell(const QString &text, const QFont &font, const char *colour, const QString &background = {})
{
    auto *label = new PlainLabel(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; %2").arg(QLatin1String(colour), background));
    return label;
}

// The "#name" selector limits the fill and border to this frame; an unscoped rule would cascade to
// every label inside it. WA_StyledBackground makes the style paint the frame's own background.
QFrame *tableFrame(const QString &name)
{
    auto *frame = new QFrame;
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#%1 { background: #F7F8FB; border: 1px solid #E1E7F5; border-radius: 10px; }")
                             .arg(name));
    return frame;
}

} // namespace

JournalDayPopup::JournalDayPopup(const ResponseJournal &journal, QDate day, QWidget *parent)
    : QWidget(parent)
    , m_title(cell(ReportTexts::popupTitle(day), WidgetStyle::inter(20, QFont::DemiBold), kPopupDark))
{
    setObjectName(QStringLiteral("journalDayPopup"));
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 16, 24);
    column->setSpacing(14);

    // The close icon at the right, the title under it.
    auto *close = new QPushButton(QStringLiteral("\u2715"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setFixedSize(32, 32);
    close->setFont(WidgetStyle::inter(16));
    close->setStyleSheet(QStringLiteral("QPushButton { color: #5E6E91; border: none; }"
                                        "QPushButton:hover { color: #202962; }"));
    // The popup never closes or hides itself; whoever shows it must act on closeRequested.
    connect(close, &QPushButton::clicked, this, &JournalDayPopup::closeRequested);
    column->addWidget(close, 0, Qt::AlignRight);
    m_title->setObjectName(QStringLiteral("popupTitle"));
    column->addWidget(m_title);

    // The journal table.
    const std::optional<responseJournal::FeelingData> &feeling = journal.feelingData;
    auto *journalBox = tableFrame(QStringLiteral("journalTable"));
    auto *journalGrid = new QGridLayout(journalBox);
    journalGrid->setContentsMargins(14, 10, 14, 10);
    journalGrid->setHorizontalSpacing(16);
    journalGrid->setVerticalSpacing(10);
    // Only the value column stretches. The name column keeps its natural width because names do
    // not wrap.
    journalGrid->setColumnStretch(1, 1);
    const QFont labelFont = WidgetStyle::inter(14, QFont::DemiBold);
    const QFont valueFont = WidgetStyle::inter(14);
    const QFont remarkFont = WidgetStyle::inter(12);
    const QString labels[] = {QStringLiteral("Feeling"), QStringLiteral("Heart Rate Abnormalities"),
                              QStringLiteral("SPO2 Abnormalities")};

    // Takes a pointer to one of FeelingData's optional text fields. It gives nullopt when there is
    // no feeling data at all, and otherwise that field's own optional. Example: feelingData
    // present with spo2 unset gives nullopt, which then shows "-".
    const auto text = [&feeling](std::optional<QString> responseJournal::FeelingData::*field) {
        return feeling ? feeling.value().*field : std::nullopt;
    };
    const std::optional<QString> feelingText = text(&responseJournal::FeelingData::feeling);
    const std::optional<QString> hr = text(&responseJournal::FeelingData::hartrate);
    const std::optional<QString> hrRemark = text(&responseJournal::FeelingData::hartrateRemark);
    const std::optional<QString> spo2 = text(&responseJournal::FeelingData::spo2);
    const std::optional<QString> spo2Remark = text(&responseJournal::FeelingData::spo2Remark);

    m_values[0] = cell(feelingText.value_or(QStringLiteral("-")), valueFont, kPopupDark);
    // Without an answer for it, the heart-rate line shows "-" like the others.
    m_values[1] = cell(hr ? *hr : QStringLiteral("-"), valueFont, kPopupDark);
    // Colour of the SpO2 value: dark when there is no answer, indigo when the text is exactly
    // "N/A", orange for any other text.
    const bool notApplicable = spo2 && *spo2 == QLatin1String("N/A");
    m_values[2] = cell(spo2.value_or(QStringLiteral("-")), valueFont, !spo2 ? kPopupDark : notApplicable ? kPopupIndigo : kPopupOrange);
    // A remark label exists only when its text does. Null entries are skipped below and returned
    // as null by journalRemark. m_remarks[0] stays null from its initialiser.
    m_remarks[1] = hrRemark ? cell(*hrRemark, remarkFont, kPopupGrey) : nullptr;
    m_remarks[2] = spo2Remark ? cell(*spo2Remark, remarkFont, kPopupOrange) : nullptr;
    for (int row = 0; row < 3; ++row) {
        auto *name = cell(labels[row], labelFont, kPopupGrey);
        name->setWordWrap(false);
        // Top-aligned, so the name stays beside the first line when the value wraps or a remark
        // sits under it.
        journalGrid->addWidget(name, row, 0, Qt::AlignTop);
        auto *values = new QVBoxLayout;
        values->setSpacing(2);
        m_values[row]->setObjectName(QStringLiteral("journalValue%1").arg(row));
        values->addWidget(m_values[row]);
        if (m_remarks[row]) {
            m_remarks[row]->setObjectName(QStringLiteral("journalRemark%1").arg(row));
            values->addWidget(m_remarks[row]);
        }
        journalGrid->addLayout(values, row, 1);
    }
    column->addWidget(journalBox);

    // The statistics table.
    auto *statisticsBox = tableFrame(QStringLiteral("statisticsTable"));
    auto *grid = new QGridLayout(statisticsBox);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // Row 0 is the column header. Its first cell stays empty above the row names, so data rows
    // start at row 1.
    grid->addWidget(cell(QStringLiteral("Heart Rate"), labelFont, kPopupIndigo), 0, 1);
    grid->addWidget(cell(QStringLiteral("SPO2"), labelFont, kPopupOrange), 0, 2);
    const std::optional<responseJournal::HeatrateStatisticsDatewise> &hrStats = journal.heatrate_StatisticsDatewise;
    const std::optional<responseJournal::Spo2StatisticsDatewise> &spo2Stats = journal.spo2_StatisticsDatewise;
    const QString rows[] = {QStringLiteral("Lowest"), QStringLiteral("Highest"), QStringLiteral("Average")};
    // If a statistics block is missing, all three of its values become nullopt. ReportTexts
    // decides how a missing value reads.
    const std::optional<qint64> hrValues[] = {hrStats ? hrStats->minhartrate : std::nullopt,
                                              hrStats ? hrStats->maxhartrate : std::nullopt,
                                              hrStats ? hrStats->avghartrate : std::nullopt};
    const std::optional<qint64> spo2Values[] = {spo2Stats ? spo2Stats->minspo2 : std::nullopt,
                                                spo2Stats ? spo2Stats->maxspo2 : std::nullopt,
                                                spo2Stats ? spo2Stats->avgspo2 : std::nullopt};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(cell(rows[row], labelFont, kPopupGrey), row + 1, 0);
        m_statistics[row][0] = cell(ReportTexts::journalHeartRate(hrValues[row]), valueFont, kPopupDark);
        m_statistics[row][1] = cell(ReportTexts::journalSpo2(spo2Values[row]), valueFont, kPopupDark);
        // Index 0 of the second dimension is heart rate and 1 is SpO2, matching the header
        // columns.
        m_statistics[row][0]->setObjectName(QStringLiteral("hrStatistic%1").arg(row));
        m_statistics[row][1]->setObjectName(QStringLiteral("spo2Statistic%1").arg(row));
        grid->addWidget(m_statistics[row][0], row + 1, 1);
        grid->addWidget(m_statistics[row][1], row + 1, 2);
    }
    // Equal stretch, so the heart-rate and SpO2 columns share the spare width evenly.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    column->addWidget(statisticsBox);
    // Holds the tables at the top when the popup is taller than its content.
    column->addStretch(1);
}
