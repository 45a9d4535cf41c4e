/*
 * Turns text layouts and widget grabs into facts the page tests compare. readsLeftToRight builds
 * on caretPositions, which lays the text out on one wide line and reads the caret's x before each
 * character. The other checks stand alone: a string of tags, the labels that read markup, whether
 * a label is tall enough for its wrapped lines, and how many painted pixels lie near a colour.
 */
#include "ViewChecks.h"

#include <QImage>
#include <QLabel>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

#include <cstdlib>

QString hostileText(const QString &marker)
{
    // The marker goes inside bold tags, followed by an image and a link, so a label reading markup
    // shows the marker without its tags.
    return QStringLiteral("<b>%1</b><img src=\"http://127.0.0.1:1/x.png\"><a href=\"http://127.0.0.1:1/\">link</a>")
        .arg(marker);
}

QStringList labelsReadingMarkup(QWidget *root)
{
    QStringList texts;
    if (!root)
        return texts;
    QList<QLabel *> labels = root->findChildren<QLabel *>();
    // findChildren never lists the root itself, so a root that is a label is put first.
    if (auto *self = qobject_cast<QLabel *>(root))
        labels.prepend(self);
    for (const QLabel *label : labels) {
        const Qt::TextFormat format = label->textFormat();
        // Automatic text counts only when Qt's guess, mightBeRichText, would draw it as markup.
        if (format == Qt::RichText || format == Qt::MarkdownText
            || (format == Qt::AutoText && Qt::mightBeRichText(label->text())))
            texts << label->text();
    }
    return texts;
}

QList<qreal> caretPositions(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A very wide line keeps the whole text on one line, so every caret x lies on it and the
    // values compare.
    line.setLineWidth(100000);
    layout.endLayout();
    QList<qreal> positions;
    // There are size + 1 positions: "ab" gives three, before a, before b and after b.
    for (int i = 0; i <= int(text.size()); ++i)
        positions.append(line.cursorToX(i));
    return positions;
}

bool readsLeftToRight(const QString &text, int from, const QFont &font)
{
    const QList<qreal> x = caretPositions(text, font);
    // Compares x[i] with x[i + 1], stopping before the last caret; a `from` at or past size - 1
    // compares nothing and gives true.
    for (int i = from; i < int(text.size()) - 1; ++i)
        if (x.at(i) >= x.at(i + 1))
            return false;
    return true;
}

bool showsAllLines(const QLabel *label)
{
    // heightForWidth gives the height the wrapped text needs at the label's current width; a null
    // label gives false.
    return label && label->height() >= label->heightForWidth(label->width());
}

int paintedPixels(QWidget *widget, const QColor &colour, int tolerance)
{
    if (!widget)
        return 0;
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // Each channel is checked on its own: with tolerance 40, (200, 0, 0) matches (230, 30,
            // 10) but not (230, 50, 0).
            if (std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
                && std::abs(qBlue(pixel) - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}
