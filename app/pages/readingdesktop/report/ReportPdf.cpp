/*
 * Builds the health report as a PDF in two passes. Composer::blocks turns a ReportContent into a
 * flat list of Blocks, each a height plus a painting closure. Composer::paginate then gives every
 * block a page and a top offset against the body height. render paints each page by translating
 * the painter to each block's top and calling its closure, then adds the "n of N" footer. Font
 * metrics and shaped glyph runs are cached per font key in the Composer and shared with the
 * closures, so the Composer and the block list must outlive painting.
 */
#include "pages/readingdesktop/report/ReportPdf.h"

#include "pages/readingdesktop/report/ReportTexts.h"
#include "global/DirectionControls.h"
#include "widgets/PlainLabel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

const QColor kPdfGrey = QColor::fromRgba(0xFF888888);
const QColor kPdfDark = QColor::fromRgba(0xFF2F2C3D);
const QColor kPdfNavy = QColor::fromRgba(0xFF202962);
const QColor kPdfOrange = QColor::fromRgba(0xFFDB7402);
const QColor kPdfRowFill = QColor::fromRgba(0xFFF7F8FB);
const QColor kPdfHeaderFill = QColor::fromRgba(0x55E6E8F3);
const QColor kStateHeader = QColor::fromRgba(0xFF9E9E9E);

// Table geometry in points: a row is kCellHeight tall plus kCellGap below it, so each row block,
// like each table note, takes 47.
constexpr double kCellHeight = 45;
constexpr double kCellGap = 2;
constexpr double kTimeCell = 130;
constexpr double kTimeCellLimit = 220; // leaves Value and State some 129 each
// Kept clear on each side of a time's text in its cell; timeCellWidth counts both sides when
// sizing the cell.
constexpr double kPdfTimePadding = 4;
constexpr double kPictureBox = ReportPdf::pictureWidth;
constexpr double kAvatar = 70;
constexpr double kFooterSize = 15;
constexpr double kFooterGap = 8;

QFont makeFont(const QString &family, double size, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(size);
    font.setBold(bold);
    // Unhinted outlines: fractional advances, the same on every machine.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont reportFont(double size)
{
    return makeFont(ReportPdf::reportFamily(), size);
}

QFont standardFont(double size, bool bold = false)
{
    return makeFont(ReportPdf::standardFamily(), size, bold);
}

// A piece of a page: its height, and how it paints itself with its top
// left at the origin of the painter.
struct Block
{
    // In points. paginate adds it to the running offset, so it has to cover everything paint draws
    // below the block's origin.
    double height = 0;
    // Paints in the block's own coordinates: render has already translated the painter to the
    // block's top-left and restores it afterwards.
    std::function<void(QPainter &)> paint;
    // Stays on the page of the block after it (a table heading and its first row).
    bool keepWithNext = false;
    // Placed before this block when it begins a page (a table's heading
    // again, over rows that run on from the page before).
    std::shared_ptr<const Block> carriedHeading;
};

// A block's place on a page, with top measured from the body's top. block points into the vector
// given to paginate (or at a carried heading), so that vector must stay unchanged while the pages
// are painted.
struct Placed
{
    const Block *block;
    double top;
};

// A text shaped once with one font: the glyphs of its line, which a page
// draws again and again without shaping it anew, and the line's advance and
// height.
struct ShapedText
{
    // Filled only when oneLine is true; otherwise it stays empty and drawShaped falls back to
    // drawText.
    QList<QGlyphRun> runs;
    double advance = 0;
    double height = 0;
    bool oneLine = false; // a plain text on a single line: drawn from its glyphs
};

// Draws a shaped text in `rect` as QPainter::drawText(rect, flags, text)
// would: placed by the flags, on one line. A text that does not fit its
// rect (which drawText wraps or clips) is left to drawText.
void drawShaped(QPainter &painter, const QRectF &rect, int flags, const ShapedText &shaped, const QString &text)
{
    // Anything wider or taller than the rect goes to drawText, so wrapping and clipping follow
    // drawText's own rules.
    if (!shaped.oneLine || shaped.advance > rect.width() || shaped.height > rect.height()) {
        painter.drawText(rect, flags, text);
        return;
    }
    double x = rect.left();
    // Example: an advance of 60 in a rect 100 wide with AlignHCenter gives x = left + 20; with
    // AlignRight it gives x = left + 40.
    if (flags & Qt::AlignHCenter)
        x += (rect.width() - shaped.advance) / 2;
    else if (flags & Qt::AlignRight)
        x += rect.width() - shaped.advance;
    double y = rect.top();
    if (flags & Qt::AlignVCenter)
        y += (rect.height() - shaped.height) / 2;
    else if (flags & Qt::AlignBottom)
        y += rect.height() - shaped.height;
    // The runs were taken from a line placed at (0, 0), so drawing them at (x, y) puts that line's
    // top at y.
    for (const QGlyphRun &run : shaped.runs)
        painter.drawGlyphRun(QPointF(x, y), run);
}

// Measures and paints on one paint device (the PDF writer, at 72 dpi, so a
// unit is a point).
class Composer
{
public:
    // Neither pointer is owned. The painter must already be painting on device, since measure
    // reads and resets its font and reads its direction.
    Composer(QPaintDevice *device, QPainter *painter)
        : m_device(device)
        , m_painter(painter)
    {
    }

    // A font's metrics on the device, made once, and the texts measured
    // with it, each shaped once (a table's rows repeat their units, states
    // and values, and are painted from what measuring them shaped).
    struct Measure
    {
        QFont font; // as the painter draws with it
        // Built from the requested font on the device, so at 72 dpi its widths and heights are in
        // points.
        QFontMetricsF metrics;
        QPaintDevice *device;
        // Taken from the painter when this Measure is first made; cached shapes keep that
        // direction.
        Qt::LayoutDirection direction;
        // Keyed by the exact text. Each entry is a shared pointer that the paint closures also
        // hold, so a shape stays alive as long as a closure draws it.
        QHash<QString, std::shared_ptr<const ShapedText>> texts;

        // Returns the cached shape for a text seen before. Otherwise it lays the text out once
        // with an effectively unbounded line width, so only an explicit break can start a second
        // line.
        std::shared_ptr<const ShapedText> shape(const QString &text)
        {
            const auto known = texts.constFind(text);
            if (known != texts.constEnd())
                return *known;
            auto shaped = std::make_shared<ShapedText>();
            QTextLayout layout(text, font, device);
            QTextOption option;
            option.setTextDirection(direction);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1e6);
            line.setPosition(QPointF(0, 0));
            // A second valid line means the text held a break; such a text is marked as not one
            // line and gets no glyph runs.
            const bool moreLines = layout.createLine().isValid();
            layout.endLayout();
            shaped->advance = line.horizontalAdvance();
            // As drawText places a line: by its exact height (height() rounds up).
            shaped->height = line.ascent() + line.descent();
            shaped->oneLine = !moreLines && plainLine(text);
            if (shaped->oneLine)
                shaped->runs = layout.glyphRuns();
            return *texts.insert(text, std::move(shaped));
        }
        double width(const QString &text) { return shape(text)->advance; }

        // Nothing that drawText would turn into a line break or a space.
        static bool plainLine(const QString &text)
        {
            // Control characters (everything below U+0020, newline and tab among them) and the two
            // Unicode separators all rule out drawing from glyphs.
            return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
                return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
            });
        }
    };

    // One Measure per font key, made on first use and kept for the Composer's lifetime. std::map
    // never moves its elements, so references returned here stay valid as more fonts are added.
    Measure &measure(const QFont &font) const
    {
        const QString key = font.key();
        auto known = m_measures.find(key);
        if (known == m_measures.end()) {
            // The font as the painter resolves it; the painter keeps its own.
            const QFont current = m_painter->font();
            m_painter->setFont(font);
            const QFont painted = m_painter->font();
            m_painter->setFont(current);
            // Shaping uses the painter-resolved font, while the metrics come from the requested
            // font on the device.
            known = m_measures
                        .emplace(key, Measure{painted, QFontMetricsF(font, m_device), m_device,
                                              m_painter->layoutDirection(), {}})
                        .first;
        }
        return known->second;
    }
    // Every text box in the report is this tall, so each vertical step in the blocks is built from
    // it.
    double lineHeight(const QFont &font) const { return measure(font).metrics.height(); }
    double width(const QFont &font, const QString &text) const { return measure(font).width(text); }
    // Elides at the right using the metrics only; the result is shaped separately when it is
    // drawn.
    QString elided(const QFont &font, const QString &text, double width) const
    {
        return measure(font).metrics.elidedText(text, Qt::ElideRight, width);
    }

    // The body's height: the content area less the footer.
    double bodyHeight() const
    {
        // Example: if the footer line is 17 high, the body is contentHeight − 25. render draws the
        // footer in the strip this leaves at the foot of the content area.
        return ReportPdf::contentHeight - lineHeight(standardFont(kFooterSize, true)) - kFooterGap;
    }

    std::vector<Block> blocks(const ReportContent &content) const
    {
        // The order here is the page order. Each table's Time width is computed once, so its
        // heading, its continued heading and its rows line up.
        std::vector<Block> all;
        all.push_back(profileBlock(content));
        const double hrTime = timeCellWidth(content.heartRate);
        all.push_back(headingBlock(content.heartRate.title, hrTime, 0, 5));
        appendRows(all, content.heartRate, hrTime);
        all.push_back(spo2Block(content.spo2));
        const double spo2Time = timeCellWidth(content.spo2);
        // The SpO2 heading gets 10 of space above it; the heart-rate heading gets none.
        all.push_back(headingBlock(content.spo2.title, spo2Time, 10, 5));
        appendRows(all, content.spo2, spo2Time);
        return all;
    }

    // Blocks placed page by page.
    std::vector<std::vector<Placed>> paginate(const std::vector<Block> &blocks) const
    {
        const double body = bodyHeight();
        // Starts with one page even when blocks is empty, so render always writes at least one
        // page and its footer.
        std::vector<std::vector<Placed>> pages(1);
        double y = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            double needed = blocks[i].height;
            // A table heading asks for room for itself and its first row, so it never ends a page
            // alone. The row is not bound to anything after it.
            if (blocks[i].keepWithNext && i + 1 < blocks.size())
                needed += blocks[i + 1].height;
            // The y > 0 test keeps a block on a fresh page even when it is taller than the body.
            // Example: y = 600, body 700, and a heading of 59 plus a row of 47 need 106; 706 >
            // 700, so the heading starts a new page.
            if (y > 0 && y + needed > body) {
                pages.emplace_back();
                y = 0;
            }
            // Only row blocks carry a heading. A row that opens a page gets its table's continued
            // heading first, and y counts that heading's height.
            if (y == 0 && blocks[i].carriedHeading) {
                pages.back().push_back({blocks[i].carriedHeading.get(), y});
                y += blocks[i].carriedHeading->height;
            }
            pages.back().push_back({&blocks[i], y});
            y += blocks[i].height;
        }
        return pages;
    }

private:
    // The statistics line: the caption column, then Lowest, Highest and
    // Average, each a column of label over value; `draw` false only measures.
    struct StatsLine
    {
        double width = 0;
        double height = 0;
    };

    // With painter null nothing is drawn and only the size is computed. profileBlock and spo2Block
    // measure this way first and pass a painter only inside their closures, so both passes follow
    // the same arithmetic.
    StatsLine statsLine(const ReportSection &section, QPainter *painter, QPointF origin) const
    {
        const QFont caption = reportFont(12);
        const QFont unit = reportFont(8);
        const QFont label = reportFont(10);
        const QFont value = reportFont(16);
        double x = origin.x();
        // The caption column is as wide as the wider of the title and the unit caption. Each drawn
        // rect gets 1 point of slack over the measured width.
        const double captionWidth = std::max(width(caption, section.title), width(unit, section.unitCaption));
        if (painter) {
            painter->setPen(kPdfGrey);
            painter->setFont(caption);
            painter->drawText(QRectF(x, origin.y(), captionWidth + 1, lineHeight(caption)), Qt::AlignLeft,
                              section.title);
            painter->setFont(unit);
            painter->drawText(QRectF(x, origin.y() + lineHeight(caption), captionWidth + 1, lineHeight(unit)),
                              Qt::AlignLeft, section.unitCaption);
        }
        // 30 separates the caption column from Lowest and 40 separates the value columns, with
        // none after Average, so the returned width ends at Average's right edge.
        x += captionWidth + 30;
        const std::pair<QString, QString> columns[] = {{QStringLiteral("Lowest"), section.lowest},
                                                       {QStringLiteral("Highest"), section.highest},
                                                       {QStringLiteral("Average"), section.average}};
        for (std::size_t i = 0; i < 3; ++i) {
            const double columnWidth = std::max(width(label, columns[i].first), width(value, columns[i].second));
            if (painter) {
                // The label and value columns start 10 below the caption's top, and each value
                // sits 5 under its label.
                const double top = origin.y() + 10;
                painter->setFont(label);
                painter->setPen(kPdfGrey);
                painter->drawText(QRectF(x, top, columnWidth + 1, lineHeight(label)), Qt::AlignLeft,
                                  columns[i].first);
                painter->setFont(value);
                painter->setPen(kPdfNavy);
                painter->drawText(QRectF(x, top + lineHeight(label) + 5, columnWidth + 1, lineHeight(value)),
                                  Qt::AlignLeft, columns[i].second);
            }
            x += columnWidth + (i < 2 ? 40 : 0);
        }
        // Example: caption 15 plus unit 10 gives 25, against 10 + 12 + 5 + 19 = 46, so the height
        // is 46.
        const double height =
            std::max(lineHeight(caption) + lineHeight(unit), 10 + lineHeight(label) + 5 + lineHeight(value));
        return {x - origin.x(), height};
    }

    // The duration and remark line, `gap` apart; remark empty: duration alone.
    double summaryLineWidth(const ReportSection &section, double gap) const
    {
        const QFont font = reportFont(10);
        // Follows paintSummaryLine's layout: the duration, then the gap and the remark only when a
        // remark exists.
        return width(font, section.duration) + (section.remark.isEmpty() ? 0 : gap + width(font, section.remark));
    }

    void paintSummaryLine(QPainter &painter, const ReportSection &section, double gap, QPointF origin) const
    {
        const QFont font = reportFont(10);
        painter.setFont(font);
        painter.setPen(kPdfGrey);
        const double durationWidth = width(font, section.duration);
        painter.drawText(QRectF(origin.x(), origin.y(), durationWidth + 1, lineHeight(font)), Qt::AlignLeft,
                         section.duration);
        if (section.remark.isEmpty())
            return;
        painter.setPen(kPdfOrange);
        painter.drawText(QRectF(origin.x() + durationWidth + gap, origin.y(), width(font, section.remark) + 1,
                                lineHeight(font)),
                         Qt::AlignLeft, section.remark);
    }

    // The picture's box: 400 wide, as high as the picture's aspect ratio
    // asks, at most 400 and at most `limit`.
    static QSizeF pictureBox(const QImage &picture, double limit)
    {
        // Example: an 800×400 picture gives 400 × 200, and a square one gives 400, capped by
        // limit. A null or zero-width picture starts from the full 400; the result is never below
        // 40.
        double height = kPictureBox;
        if (!picture.isNull() && picture.width() > 0)
            height = kPictureBox * double(picture.height()) / double(picture.width());
        return {kPictureBox, std::clamp(height, 40.0, std::min(kPictureBox, limit))};
    }

    static void paintPicture(QPainter &painter, const QImage &picture, const QRectF &box)
    {
        if (picture.isNull())
            return;
        // The picture is fitted inside box, keeping its aspect ratio, and centred. A box clamped
        // shorter than the ratio asks therefore leaves empty bands at the sides.
        QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.left() + (box.width() - size.width()) / 2,
                            box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
        painter.drawImage(target, picture);
    }

    Block profileBlock(const ReportContent &content) const
    {
        const ReportSection &section = content.heartRate;
        const QFont name = standardFont(15, true);
        const QFont userName = standardFont(15);
        const QFont role = standardFont(12);
        const QFont period = reportFont(10);
        const double summaryLine = lineHeight(reportFont(10));
        // Measured only, with no painter, for its width and height.
        const StatsLine stats = statsLine(section, nullptr, {});

        // Everything but the picture, to size the picture's box.
        const double above = 30 + 20 + kAvatar + lineHeight(name) + 5 + lineHeight(userName) + lineHeight(role) + 4
            + lineHeight(period) + 20 + summaryLine + 20 + stats.height + 20;
        const double below = 20 + 20;
        // The picture's box gets what is left of a body page after above and below, so the whole
        // profile block fits on one page.
        const QSizeF box = pictureBox(section.picture, bodyHeight() - above - below);
        // The summary column is as wide as its widest part. The closure places the summary, the
        // stats and the picture at one shared left edge.
        const double columnWidth = std::max({box.width(), stats.width, summaryLineWidth(section, 50)});

        Block block;
        // above repeats the closure's steps: 30 + 20, the avatar, name, 5, user name, role, 4,
        // period, 20, summary, 20, stats, 20. The two must change together, or the block's height
        // and its drawing drift apart.
        block.height = above + box.height() + below;
        // Captures content by value, so the closure holds its own copy. It also calls Composer
        // methods through this, so the Composer must outlive painting.
        block.paint = [this, content, columnWidth, box, stats](QPainter &painter) {
            const ReportSection &section = content.heartRate;
            // The block's area: 30 from the left, 4 from the right.
            const double left = 30;
            const double areaWidth = ReportPdf::contentWidth - 30 - 4;
            double y = 30 + 20;

            // The avatar is centred in the area and clipped to a circle; save and restore keep
            // that clip off everything drawn afterwards.
            const QRectF avatar(left + (areaWidth - kAvatar) / 2, y, kAvatar, kAvatar);
            painter.save();
            QPainterPath circle;
            circle.addEllipse(avatar);
            painter.setClipPath(circle);
            if (content.avatar.isNull()) {
                painter.fillRect(avatar, QColor(0xE0, 0xE0, 0xE0));
            } else {
                // Scaled to cover the square.
                const QSizeF covered = QSizeF(content.avatar.size()).scaled(avatar.size(), Qt::KeepAspectRatioByExpanding);
                painter.drawImage(QRectF(avatar.center().x() - covered.width() / 2,
                                         avatar.center().y() - covered.height() / 2, covered.width(),
                                         covered.height()),
                                  content.avatar);
            }
            painter.restore();
            y += kAvatar;

            // Draws one centred line, elided to the area's width, and moves y down by the font's
            // line height, so each call stacks under the last.
            const auto centred = [&painter, &y, left, areaWidth, this](const QFont &font, const QColor &colour,
                                                                       const QString &text) {
                painter.setFont(font);
                painter.setPen(colour);
                const double height = lineHeight(font);
                painter.drawText(QRectF(left, y, areaWidth, height), Qt::AlignHCenter | Qt::AlignTop,
                                 elided(font, text, areaWidth));
                y += height;
            };
            centred(standardFont(15, true), kPdfDark, content.name);
            y += 5;
            centred(standardFont(15), kPdfDark, QStringLiteral("(") + isolatedText(content.userName) + QStringLiteral(")"));
            centred(standardFont(12), kPdfGrey, content.roleLine);
            y += 4;
            centred(reportFont(10), kPdfGrey, content.periodLine);
            y += 20;

            // The summary column, centred with 50 of space on its right.
            const double columnLeft = left + (areaWidth - (columnWidth + 50)) / 2;
            paintSummaryLine(painter, section, 50, {columnLeft, y});
            y += lineHeight(reportFont(10)) + 20;
            statsLine(section, &painter, {columnLeft, y});
            y += stats.height + 20;
            paintPicture(painter, section.picture, QRectF(QPointF(columnLeft, y), box));
        };
        return block;
    }

    Block spo2Block(const ReportSection &section) const
    {
        const StatsLine stats = statsLine(section, nullptr, {});
        const double summaryLine = lineHeight(reportFont(10));
        // Repeats the closure's steps: 20, the summary line, 30, the stats, 30, then the picture
        // box and 20 below it.
        const double above = 20 + summaryLine + 30 + stats.height + 30;
        const double below = 20;
        const QSizeF box = pictureBox(section.picture, bodyHeight() - above - below);

        Block block;
        block.height = above + box.height() + below;
        block.paint = [this, section, box, stats](QPainter &painter) {
            const double left = 30;
            // Unlike the profile block, this area keeps no 4 on the right. The summary, the stats
            // and the picture are each centred on their own width instead of sharing a left edge.
            const double areaWidth = ReportPdf::contentWidth - 30;
            double y = 20;
            // This summary puts 100 between duration and remark, where the profile puts 50.
            const double lineWidth = summaryLineWidth(section, 100);
            paintSummaryLine(painter, section, 100, {left + (areaWidth - lineWidth) / 2, y});
            y += lineHeight(reportFont(10)) + 30;
            statsLine(section, &painter, {left + (areaWidth - stats.width) / 2, y});
            y += stats.height + 30;
            paintPicture(painter, section.picture, QRectF(QPointF(left + (areaWidth - box.width()) / 2, y), box));
        };
        return block;
    }

    struct Cells
    {
        QRectF time;
        QRectF value;
        QRectF state;
    };

    // The Time cell: 130 wide, or as wide as the longest time of the table
    // needs to stay on one line.
    double timeCellWidth(const ReportSection &section) const
    {
        // Measured with the rows' text font, so these widths come from the same cache the rows are
        // later shaped from.
        Measure &times = measure(reportFont(10));
        double widest = 0;
        for (const ReportRow &row : section.rows)
            widest = std::max(widest, times.width(row.time));
        // Adds both paddings and 1 of slack, then clamps to [130, 220]. Example: a widest time of
        // 150 gives 159, 100 gives 130, and 250 gives 220, so that time wraps in its cell.
        return std::clamp(widest + 2 * kPdfTimePadding + 1, kTimeCell, kTimeCellLimit);
    }

    static Cells cells(double top, double timeWidth)
    {
        // Time takes timeWidth; Value and State split the rest equally after two gaps. Example: a
        // timeWidth of 130 gives shared = (481.9 − 130 − 4) / 2 = 173.95, with Value at x 132 and
        // State at x 307.95.
        const double shared = (ReportPdf::contentWidth - timeWidth - 2 * kCellGap) / 2;
        return {QRectF(0, top, timeWidth, kCellHeight), QRectF(timeWidth + kCellGap, top, shared, kCellHeight),
                QRectF(timeWidth + 2 * kCellGap + shared, top, shared, kCellHeight)};
    }

    Block headingBlock(const QString &title, double timeWidth, double spaceAbove, double spaceBelow) const
    {
        const QFont titleFont = reportFont(12);
        const double titleHeight = lineHeight(titleFont);
        Block block;
        // The height covers the requested space, the title, 10, the header row and its gap.
        // keepWithNext makes paginate reserve the first row along with it.
        block.height = spaceAbove + titleHeight + 10 + kCellHeight + kCellGap + spaceBelow;
        block.keepWithNext = true;
        // Shaped once: a table's heading comes again on every page it runs on to.
        Measure &texts = measure(titleFont);
        // The shapes are taken now and held by the closure, so every page the table spans draws
        // its header cells from glyphs.
        const std::shared_ptr<const ShapedText> shaped[] = {texts.shape(title), texts.shape(QStringLiteral("Time")),
                                                            texts.shape(QStringLiteral("Value")),
                                                            texts.shape(QStringLiteral("State"))};
        block.paint = [title, titleHeight, spaceAbove, timeWidth, titleFont,
                       shaped = std::vector(std::begin(shaped), std::end(shaped))](QPainter &painter) {
            painter.setFont(titleFont);
            painter.setPen(kPdfGrey);
            drawShaped(painter, QRectF(0, spaceAbove, ReportPdf::contentWidth, titleHeight),
                       Qt::AlignHCenter | Qt::AlignTop, *shaped[0], title);
            // The header cells start 10 below the title, at the same x positions as the rows'
            // cells.
            const Cells header = cells(spaceAbove + titleHeight + 10, timeWidth);
            const std::tuple<QRectF, QString, QColor, const ShapedText *> parts[] = {
                {header.time, QStringLiteral("Time"), kPdfGrey, shaped[1].get()},
                {header.value, QStringLiteral("Value"), kPdfGrey, shaped[2].get()},
                {header.state, QStringLiteral("State"), kStateHeader, shaped[3].get()}};
            for (const auto &[rect, text, colour, glyphs] : parts) {
                painter.fillRect(rect, kPdfHeaderFill);
                painter.setPen(colour);
                drawShaped(painter, rect, Qt::AlignCenter, *glyphs, text);
            }
        };
        return block;
    }

    // A line of grey text across a table, a row high.
    static Block tableNote(const QString &text)
    {
        Block note;
        // A note is a row high, so paginate handles it like a row. It carries no heading, so a
        // note that opens a page has none above it.
        note.height = kCellHeight + kCellGap;
        note.paint = [text](QPainter &painter) {
            painter.setFont(reportFont(10));
            painter.setPen(kPdfGrey);
            painter.drawText(QRectF(0, 0, ReportPdf::contentWidth, kCellHeight), Qt::AlignCenter, text);
        };
        return note;
    }

    void appendRows(std::vector<Block> &all, const ReportSection &section, double timeWidth) const
    {
        if (section.rows.isEmpty()) {
            // A table without rows says so, rather than ending at its header.
            all.push_back(tableNote(ReportTexts::noLowReadings()));
            return;
        }
        const QFont valueFont = reportFont(section.valueSize);
        const QFont textFont = reportFont(10);
        const Cells row = cells(0, timeWidth);
        // One continued heading per table, shared by every row block; paginate places it only over
        // a row that opens a page.
        const auto carried = std::make_shared<const Block>(
            headingBlock(section.title + QStringLiteral(" (continued)"), timeWidth, 0, 5));
        // What every row shares, measured once.
        Measure &values = measure(valueFont);
        Measure &texts = measure(textFont);
        const QString unit = section.valueUnit;
        const std::shared_ptr<const ShapedText> unitText = texts.shape(unit);
        const double unitWidth = unitText->advance;
        const double valueHeight = values.metrics.height();
        // The unit is shifted down by the difference of the two ascents, so its baseline meets the
        // value's even though the fonts differ in size.
        const double unitAscentShift = values.metrics.ascent() - texts.metrics.ascent();
        // The state is elided to its cell less 6, so a centred state keeps about 3 clear on each
        // side.
        const double stateWidth = row.state.width() - 6;
        // Each distinct state is elided once. Rows with the same state reuse the result and,
        // through the Measure cache, its shape.
        QHash<QString, QString> elidedStates;
        for (const ReportRow &item : section.rows) {
            Block block;
            block.carriedHeading = carried;
            block.height = kCellHeight + kCellGap;
            auto state = elidedStates.constFind(item.state);
            if (state == elidedStates.constEnd())
                state = elidedStates.insert(item.state, elided(textFont, item.state, stateWidth));
            const std::shared_ptr<const ShapedText> valueText = values.shape(item.value);
            const double valueWidth = valueText->advance;
            // The closure copies every text it draws and holds the shared shapes, so it does not
            // depend on the section after appendRows returns.
            block.paint = [row, time = item.time, timeText = texts.shape(item.time), state = *state,
                           stateText = texts.shape(*state), value = item.value, valueText, unit, unitText,
                           valueWidth, unitWidth, valueHeight, unitAscentShift, valueFont,
                           textFont](QPainter &painter) {
                for (const QRectF &cell : {row.time, row.value, row.state})
                    painter.fillRect(cell, kPdfRowFill);
                painter.setFont(textFont);
                painter.setPen(kPdfDark);
                // A time longer than the widest cell wraps rather than losing its year.
                drawShaped(painter, row.time.adjusted(kPdfTimePadding, 0, -kPdfTimePadding, 0),
                           Qt::AlignCenter | Qt::TextWordWrap, *timeText, time);
                // The value and its unit, centred together on one baseline.
                const double left = row.value.left() + (row.value.width() - valueWidth - unitWidth) / 2;
                // Example: a cell 173.95 wide, a value of 20 and a unit of 15 give left =
                // value.left + 69.475. top centres the value's line height in the 45-high cell.
                const double top = row.value.top() + (row.value.height() - valueHeight) / 2;
                painter.setPen(kPdfNavy);
                painter.setFont(valueFont);
                drawShaped(painter, QRectF(left, top, valueWidth + 1, valueHeight), Qt::AlignLeft | Qt::AlignTop,
                           *valueText, value);
                painter.setFont(textFont);
                // The unit's box starts where the value's advance ends, with no gap between them.
                drawShaped(painter, QRectF(left + valueWidth, top + unitAscentShift, unitWidth + 1, valueHeight),
                           Qt::AlignLeft | Qt::AlignTop, *unitText, unit);
                painter.setPen(kPdfOrange);
                drawShaped(painter, row.state, Qt::AlignCenter, *stateText, state);
            };
            all.push_back(block);
        }
        // A list shorter than the remark's count says how many it holds.
        if (!section.listedNote.isEmpty())
            all.push_back(tableNote(section.listedNote));
    }

    QPaintDevice *m_device;
    QPainter *m_painter;
    // Mutable so the const layout methods can fill the cache. It is keyed by QFont::key, so fonts
    // with the same key share one entry.
    mutable std::map<QString, Measure> m_measures;
};

void setUpWriter(QPdfWriter &writer)
{
    // At 72 dpi one device unit is a point. A zero page margin puts the painter's origin at the
    // page corner, so render adds margin itself.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point));
}

} // namespace

void ReportPdf::ensureFonts()
{
    // Only the first call does any work; later calls return at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList known = QFontDatabase::families();
    const struct
    {
        QString family;
        QStringList files;
    } wanted[] = {
        {reportFamily(), {QStringLiteral("Roboto-Regular.ttf")}},
        {standardFamily(), {QStringLiteral("LiberationSans-Regular.ttf"), QStringLiteral("LiberationSans-Bold.ttf")}},
    };
    for (const auto &font : wanted) {
        // A family the font database already lists is left alone. Otherwise each of its files
        // found in the resources is added, and a missing file is skipped without error.
        if (known.contains(font.family))
            continue;
        for (const QString &file : font.files) {
            const QString path = QStringLiteral(":/fonts/report/") + file;
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
    }
}

QByteArray ReportPdf::render(const ReportContent &content)
{
    QByteArray bytes;
    // The buffer writes into bytes and must outlive the writer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpWriter(writer);
        writer.setTitle(QStringLiteral("Health report - ") + withStrayDirectionControlsNeutralised(content.name));
        writer.setCreator(QStringLiteral("Ulvo"));

        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Pictures kept whole (deflate): JPEG would blur the thin chart lines
        // and tint the white around them.
        painter.setRenderHint(QPainter::LosslessImageRendering);

        // All blocks are laid out and paginated before anything is painted, so the page count is
        // known for every footer.
        const Composer composer(&writer, &painter);
        const std::vector<Block> blocks = composer.blocks(content);
        const std::vector<std::vector<Placed>> pages = composer.paginate(blocks);
        const QFont footerFont = standardFont(kFooterSize, true);
        const double footerHeight = composer.lineHeight(footerFont);
        const int count = int(pages.size());
        for (int page = 0; page < count; ++page) {
            if (page > 0)
                writer.newPage();
            for (const Placed &placed : pages[std::size_t(page)]) {
                painter.save();
                // Each block's origin is the content area's left edge at its placed top. The
                // save/restore pair stops one block's translation, pen, font or clip from reaching
                // the next.
                painter.translate(margin, margin + placed.top);
                placed.block->paint(painter);
                painter.restore();
            }
            painter.setFont(footerFont);
            painter.setPen(kPdfDark);
            // The footer sits at the foot of the content area, right-aligned, in the strip that
            // bodyHeight leaves free.
            painter.drawText(QRectF(margin, margin + contentHeight - footerHeight, contentWidth, footerHeight),
                             Qt::AlignRight | Qt::AlignBottom,
                             QString::number(page + 1) + QStringLiteral(" of ") + QString::number(count));
        }
    }
    return bytes;
}
