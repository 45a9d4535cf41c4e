#pragma once

// The PDF health report: an A4 portrait document (595.28 x 841.89 pt,
// margins of 2 cm) made of six blocks that flow from the top of the first
// page: the profile with the heart-rate summary and chart, the heart-rate
// table's heading, its rows, the SpO2 summary and chart, the SpO2 table's
// heading and its rows. A block that does not fit on what is left of a page
// starts the next one; table rows run on over as many pages as they need,
// under their table's heading again ("Heart Rate (continued)" and the
// column names), and a table heading never stays alone at the foot of a
// page. Every page ends with "n of N" at the bottom right.
//
// The pages are measured first and painted afterwards, so every footer knows
// the number of pages. Texts are set in Roboto, except the name, the user
// name, the role line and the footer, which use Liberation Sans (the
// metric twin of Helvetica); both are embedded. A chart picture fills a box
// 400 wide and as high as its aspect ratio asks (at most 400, and never
// more than its block can hold on one page).
//
// render() needs no widgets and runs on any thread; call ensureFonts() once
// on the UI thread before.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// One row of a low-reading table, texts as printed.
struct ReportRow
{
    QString time;
    QString value; // the reading in decimal
    QString state;
    bool operator==(const ReportRow &) const = default;
};

// The summary, chart and table of one measure.
struct ReportSection
{
    QString title;       // "Heart Rate", "SPO2"
    QString unitCaption; // "BPM", "%"
    QString valueUnit;   // "bpm", "%": printed right after a row's value
    int valueSize = 12;  // the point size of a row's value
    QString duration;
    QString remark;
    QString lowest;
    QString highest;
    QString average;
    QImage picture; // the chart; none leaves its box empty
    QList<ReportRow> rows;
    // Printed after the rows when they are fewer than the remark counts
    // (ReportTexts::listedOfCounted); empty for none.
    QString listedNote;
};

struct ReportContent
{
    QImage avatar; // drawn in a circle; none leaves a grey disc
    QString name;
    QString userName; // without the brackets
    QString roleLine;
    QString periodLine; // the period and the date the report was made
    ReportSection heartRate;
    ReportSection spo2;
};

class ReportPdf
{
public:
    ReportPdf() = delete;

    // Page and content area, in points.
    static constexpr double pageWidth = 595.28;
    static constexpr double pageHeight = 841.89;
    static constexpr double margin = 56.69;
    static constexpr double contentWidth = pageWidth - 2 * margin;
    static constexpr double contentHeight = pageHeight - 2 * margin;
    // The width of a chart picture's box.
    static constexpr double pictureWidth = 400;
    // The pixels per point a chart picture is drawn with: 192 dpi, twice a
    // 96-dpi screen's, so the picture is sharp on a high-density screen at
    // 100 % and on paper.
    static constexpr double picturePixelsPerPoint = 192.0 / 72.0;

    static QString reportFamily() { return QStringLiteral("Roboto"); }
    static QString standardFamily() { return QStringLiteral("Liberation Sans"); }

    // Makes the two families available (from the program's resources) when
    // they are not yet known. Call on the UI thread.
    static void ensureFonts();

    // The whole document.
    static QByteArray render(const ReportContent &content);
};
