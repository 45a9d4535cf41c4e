#include "pages/readingdesktop/report/ReportPdf.h"

#include "pages/readingdesktop/report/ReportTexts.h"
#include "widgets/PlainLabel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <functional>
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

constexpr double kCellHeight = 45;
constexpr double kCellGap = 2;
constexpr double kTimeCell = 130;
constexpr double kTimeCellLimit = 220; // leaves Value and State some 129 each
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
    double height = 0;
    std::function<void(QPainter &)> paint;
    // Stays on the page of the block after it (a table heading and its first row).
    bool keepWithNext = false;
    // Placed before this block when it begins a page (a table's heading
    // again, over rows that run on from the page before).
    std::shared_ptr<const Block> carriedHeading;
};

struct Placed
{
    const Block *block;
    double top;
};

// Measures and paints on one paint device (the PDF writer, at 72 dpi, so a
// unit is a point).
class Composer
{
public:
    explicit Composer(QPaintDevice *device)
        : m_device(device)
    {
    }

    double lineHeight(const QFont &font) const { return QFontMetricsF(font, m_device).height(); }
    double width(const QFont &font, const QString &text) const
    {
        return QFontMetricsF(font, m_device).horizontalAdvance(text);
    }
    QString elided(const QFont &font, const QString &text, double width) const
    {
        return QFontMetricsF(font, m_device).elidedText(text, Qt::ElideRight, width);
    }

    // The body's height: the content area less the footer.
    double bodyHeight() const
    {
        return ReportPdf::contentHeight - lineHeight(standardFont(kFooterSize, true)) - kFooterGap;
    }

    std::vector<Block> blocks(const ReportContent &content) const
    {
        std::vector<Block> all;
        all.push_back(profileBlock(content));
        const double hrTime = timeCellWidth(content.heartRate);
        all.push_back(headingBlock(content.heartRate.title, hrTime, 0, 5));
        appendRows(all, content.heartRate, hrTime);
        all.push_back(spo2Block(content.spo2));
        const double spo2Time = timeCellWidth(content.spo2);
        all.push_back(headingBlock(content.spo2.title, spo2Time, 10, 5));
        appendRows(all, content.spo2, spo2Time);
        return all;
    }

    // Blocks placed page by page.
    std::vector<std::vector<Placed>> paginate(const std::vector<Block> &blocks) const
    {
        const double body = bodyHeight();
        std::vector<std::vector<Placed>> pages(1);
        double y = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            double needed = blocks[i].height;
            if (blocks[i].keepWithNext && i + 1 < blocks.size())
                needed += blocks[i + 1].height;
            if (y > 0 && y + needed > body) {
                pages.emplace_back();
                y = 0;
            }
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

    StatsLine statsLine(const ReportSection &section, QPainter *painter, QPointF origin) const
    {
        const QFont caption = reportFont(12);
        const QFont unit = reportFont(8);
        const QFont label = reportFont(10);
        const QFont value = reportFont(16);
        double x = origin.x();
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
        x += captionWidth + 30;
        const std::pair<QString, QString> columns[] = {{QStringLiteral("Lowest"), section.lowest},
                                                       {QStringLiteral("Highest"), section.highest},
                                                       {QStringLiteral("Average"), section.average}};
        for (std::size_t i = 0; i < 3; ++i) {
            const double columnWidth = std::max(width(label, columns[i].first), width(value, columns[i].second));
            if (painter) {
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
        const double height =
            std::max(lineHeight(caption) + lineHeight(unit), 10 + lineHeight(label) + 5 + lineHeight(value));
        return {x - origin.x(), height};
    }

    // The duration and remark line, `gap` apart; remark empty: duration alone.
    double summaryLineWidth(const ReportSection &section, double gap) const
    {
        const QFont font = reportFont(10);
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
        double height = kPictureBox;
        if (!picture.isNull() && picture.width() > 0)
            height = kPictureBox * double(picture.height()) / double(picture.width());
        return {kPictureBox, std::clamp(height, 40.0, std::min(kPictureBox, limit))};
    }

    static void paintPicture(QPainter &painter, const QImage &picture, const QRectF &box)
    {
        if (picture.isNull())
            return;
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
        const StatsLine stats = statsLine(section, nullptr, {});

        // Everything but the picture, to size the picture's box.
        const double above = 30 + 20 + kAvatar + lineHeight(name) + 5 + lineHeight(userName) + lineHeight(role) + 4
            + lineHeight(period) + 20 + summaryLine + 20 + stats.height + 20;
        const double below = 20 + 20;
        const QSizeF box = pictureBox(section.picture, bodyHeight() - above - below);
        const double columnWidth = std::max({box.width(), stats.width, summaryLineWidth(section, 50)});

        Block block;
        block.height = above + box.height() + below;
        block.paint = [this, content, columnWidth, box, stats](QPainter &painter) {
            const ReportSection &section = content.heartRate;
            // The block's area: 30 from the left, 4 from the right.
            const double left = 30;
            const double areaWidth = ReportPdf::contentWidth - 30 - 4;
            double y = 30 + 20;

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
        const double above = 20 + summaryLine + 30 + stats.height + 30;
        const double below = 20;
        const QSizeF box = pictureBox(section.picture, bodyHeight() - above - below);

        Block block;
        block.height = above + box.height() + below;
        block.paint = [this, section, box, stats](QPainter &painter) {
            const double left = 30;
            const double areaWidth = ReportPdf::contentWidth - 30;
            double y = 20;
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
        const QFont font = reportFont(10);
        double widest = 0;
        for (const ReportRow &row : section.rows)
            widest = std::max(widest, width(font, row.time));
        return std::clamp(widest + 2 * kPdfTimePadding + 1, kTimeCell, kTimeCellLimit);
    }

    static Cells cells(double top, double timeWidth)
    {
        const double shared = (ReportPdf::contentWidth - timeWidth - 2 * kCellGap) / 2;
        return {QRectF(0, top, timeWidth, kCellHeight), QRectF(timeWidth + kCellGap, top, shared, kCellHeight),
                QRectF(timeWidth + 2 * kCellGap + shared, top, shared, kCellHeight)};
    }

    Block headingBlock(const QString &title, double timeWidth, double spaceAbove, double spaceBelow) const
    {
        const QFont titleFont = reportFont(12);
        const double titleHeight = lineHeight(titleFont);
        Block block;
        block.height = spaceAbove + titleHeight + 10 + kCellHeight + kCellGap + spaceBelow;
        block.keepWithNext = true;
        block.paint = [title, titleHeight, spaceAbove, timeWidth](QPainter &painter) {
            painter.setFont(reportFont(12));
            painter.setPen(kPdfGrey);
            painter.drawText(QRectF(0, spaceAbove, ReportPdf::contentWidth, titleHeight),
                             Qt::AlignHCenter | Qt::AlignTop, title);
            const Cells header = cells(spaceAbove + titleHeight + 10, timeWidth);
            painter.setFont(reportFont(12));
            const std::tuple<QRectF, QString, QColor> parts[] = {
                {header.time, QStringLiteral("Time"), kPdfGrey},
                {header.value, QStringLiteral("Value"), kPdfGrey},
                {header.state, QStringLiteral("State"), kStateHeader}};
            for (const auto &[rect, text, colour] : parts) {
                painter.fillRect(rect, kPdfHeaderFill);
                painter.setPen(colour);
                painter.drawText(rect, Qt::AlignCenter, text);
            }
        };
        return block;
    }

    void appendRows(std::vector<Block> &all, const ReportSection &section, double timeWidth) const
    {
        if (section.rows.isEmpty()) {
            // A table without rows says so, rather than ending at its header.
            Block note;
            note.height = kCellHeight + kCellGap;
            note.paint = [](QPainter &painter) {
                painter.setFont(reportFont(10));
                painter.setPen(kPdfGrey);
                painter.drawText(QRectF(0, 0, ReportPdf::contentWidth, kCellHeight), Qt::AlignCenter,
                                 ReportTexts::noLowReadings());
            };
            all.push_back(note);
            return;
        }
        const QFont valueFont = reportFont(section.valueSize);
        const QFont unitFont = reportFont(10);
        const QFont stateFont = reportFont(10);
        const Cells row = cells(0, timeWidth);
        const auto carried = std::make_shared<const Block>(
            headingBlock(section.title + QStringLiteral(" (continued)"), timeWidth, 0, 5));
        for (const ReportRow &item : section.rows) {
            Block block;
            block.carriedHeading = carried;
            block.height = kCellHeight + kCellGap;
            const QString time = item.time;
            const QString state = elided(stateFont, item.state, row.state.width() - 6);
            const double valueWidth = width(valueFont, item.value);
            const double unitWidth = width(unitFont, section.valueUnit);
            const double valueHeight = lineHeight(valueFont);
            const double unitAscentShift = QFontMetricsF(valueFont, m_device).ascent()
                - QFontMetricsF(unitFont, m_device).ascent();
            const QString unit = section.valueUnit;
            const QString value = item.value;
            block.paint = [row, time, state, value, unit, valueWidth, unitWidth, valueHeight, unitAscentShift,
                           valueSize = section.valueSize](QPainter &painter) {
                for (const QRectF &cell : {row.time, row.value, row.state})
                    painter.fillRect(cell, kPdfRowFill);
                painter.setFont(reportFont(10));
                painter.setPen(kPdfDark);
                // A time longer than the widest cell wraps rather than losing its year.
                painter.drawText(row.time.adjusted(kPdfTimePadding, 0, -kPdfTimePadding, 0),
                                 Qt::AlignCenter | Qt::TextWordWrap, time);
                // The value and its unit, centred together on one baseline.
                const double left = row.value.left() + (row.value.width() - valueWidth - unitWidth) / 2;
                const double top = row.value.top() + (row.value.height() - valueHeight) / 2;
                painter.setPen(kPdfNavy);
                painter.setFont(reportFont(valueSize));
                painter.drawText(QRectF(left, top, valueWidth + 1, valueHeight), Qt::AlignLeft | Qt::AlignTop, value);
                painter.setFont(reportFont(10));
                painter.drawText(QRectF(left + valueWidth, top + unitAscentShift, unitWidth + 1, valueHeight),
                                 Qt::AlignLeft | Qt::AlignTop, unit);
                painter.setPen(kPdfOrange);
                painter.drawText(row.state, Qt::AlignCenter, state);
            };
            all.push_back(block);
        }
    }

    QPaintDevice *m_device;
};

void setUpWriter(QPdfWriter &writer)
{
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point));
}

} // namespace

void ReportPdf::ensureFonts()
{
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
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpWriter(writer);
        writer.setTitle(QStringLiteral("Health report - ") + isolatedText(content.name));
        writer.setCreator(QStringLiteral("Ulvo"));

        const Composer composer(&writer);
        const std::vector<Block> blocks = composer.blocks(content);
        const std::vector<std::vector<Placed>> pages = composer.paginate(blocks);

        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Pictures kept whole (deflate): JPEG would blur the thin chart lines
        // and tint the white around them.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        const QFont footerFont = standardFont(kFooterSize, true);
        const double footerHeight = composer.lineHeight(footerFont);
        const int count = int(pages.size());
        for (int page = 0; page < count; ++page) {
            if (page > 0)
                writer.newPage();
            for (const Placed &placed : pages[std::size_t(page)]) {
                painter.save();
                painter.translate(margin, margin + placed.top);
                placed.block->paint(painter);
                painter.restore();
            }
            painter.setFont(footerFont);
            painter.setPen(kPdfDark);
            painter.drawText(QRectF(margin, margin + contentHeight - footerHeight, contentWidth, footerHeight),
                             Qt::AlignRight | Qt::AlignBottom,
                             QString::number(page + 1) + QStringLiteral(" of ") + QString::number(count));
        }
    }
    return bytes;
}
