/*
 * Paints plain text word-wrapped by a TextLines at the widget's width, shows at most m_maxLines
 * lines of it, and elides the last one when the text goes on. A second TextLines, m_measure,
 * answers heightForWidth at other widths and is swapped in on resize when its width matches.
 * m_painted caches one QTextLayout per shown line and is cleared whenever width, text, font,
 * alignment or line limit changes. With allLines, a paint breaks only the lines in view, and the
 * m_breaker timer breaks the rest in short turns while the widget is visible. The selection is an
 * anchor/cursor pair of offsets into m_lines.text(), set through positionAt and read by paintEvent
 * and selectedText.
 */
#include "widgets/MaxLinesLabel.h"

#include "widgets/EmojiPresentation.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {

// Its length in code units is subtracted wherever a cut line's own characters are counted.
const QString ellipsis = QStringLiteral("\u2026");
// Breaking the rest of a long text takes turns of about this long.
constexpr int breakTurnMs = 4;
// A paint breaks the lines it needs for about this long at most; the rest
// follows in turns.
constexpr int paintBudgetMs = 8;
// The cap on m_painted. When it is reached the whole cache is dropped, not just one entry.
constexpr std::size_t paintedLinesKept = 256;
// Of a long text, the first characters are measured for its natural width.
constexpr int naturalWidthCharacters = 500;
// The widest a size hint asks for, and the characters that most often
// reach it already.
constexpr int widestHint = 480;
// Together with widestHint, lets sizeHint measure only this many characters when they already
// reach the widest hint.
constexpr int hintCharacters = 96;
// Of the rest of a text, the characters that its last line shown may take.
constexpr int lastLineCharacters = 1000;

// Strips trailing whitespace, line separators included, from a copy. A text of blanks only becomes
// empty.
QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace

// The lines start at width 0 and get the real width through ownLines or resizeEvent. A negative
// maxLines is raised to allLines, so it shows every line.
MaxLinesLabel::MaxLinesLabel(const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(std::max(allLines, maxLines))
    , m_lines(text, font(), 0)
    , m_measure(m_lines)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width makes layouts ask heightForWidth, which the wrapping depends on.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A zero interval fires once pending events are handled, so breaking turns run between input
    // events.
    m_breaker.setInterval(0);
    connect(&m_breaker, &QTimer::timeout, this, &MaxLinesLabel::breakMore);
    PaintedText::announce();
}

MaxLinesLabel::~MaxLinesLabel() = default;

void MaxLinesLabel::setText(const QString &text)
{
    // The same text keeps its lines, cache and selection.
    if (text == m_text)
        return;
    m_text = text;
    m_lines.setText(text);
    // m_measure is refreshed from m_lines so that it carries the new text.
    m_measure = m_lines;
    // Offsets of the old selection mean nothing in the new text.
    m_anchor = m_cursor = 0;
    restartLines();
    PaintedText::textChanged(this);
}

void MaxLinesLabel::setMaxLines(int lines)
{
    // Same clamp as the constructor: any value below 0 becomes allLines.
    m_maxLines = std::max(allLines, lines);
    restartLines();
}

void MaxLinesLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    // Cached layouts hold the alignment in their text option, so they must be rebuilt.
    m_painted.clear();
    update();
}

void MaxLinesLabel::setColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void MaxLinesLabel::restartLines()
{
    // The cached widths and layouts depend on text, font and line limit, so they are reset and the
    // layout is asked to query again.
    m_naturalWidth = -1;
    m_hintWidth = -1;
    m_painted.clear();
    updateGeometry();
    update();
    // Only a visible, whole text is broken in the background. A hidden one waits for showEvent.
    if (m_maxLines == allLines && isVisible())
        m_breaker.start();
}

void MaxLinesLabel::setSelectable(bool selectable)
{
    m_selectable = selectable;
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    if (selectable)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
    // A drag on selectable text selects; it does not scroll the list.
    setProperty("ulvo_noDragScroll", selectable);
    // Turning selection off clears any existing selection so it is no longer painted.
    if (!selectable && hasSelectedText()) {
        m_anchor = m_cursor = 0;
        update();
    }
}

QString MaxLinesLabel::selectedText() const
{
    const int from = std::min(m_anchor, m_cursor);
    const int to = std::max(m_anchor, m_cursor);
    // Works with anchor and cursor in either order. A line separator in the text is copied as a
    // newline.
    QString selected = m_lines.text().mid(from, to - from);
    selected.replace(QChar(QChar::LineSeparator), u'\n');
    return selected;
}

void MaxLinesLabel::setSelection(int start, int length)
{
    const int size = int(m_lines.text().size());
    // Example: start 5 and length -3 select from 5 back to 2. An end beyond the text is clamped to
    // its size.
    m_anchor = std::clamp(start, 0, size);
    m_cursor = std::clamp(start + length, 0, size);
    update();
}

void MaxLinesLabel::selectAll()
{
    setSelection(0, int(m_lines.text().size()));
}

// Follows the widget's width lazily. A changed width drops the cached layouts, since each one is
// laid out at m_lines.width(). It is const because it touches only mutable caches.
TextLines &MaxLinesLabel::ownLines() const
{
    if (m_lines.width() != width()) {
        m_lines.setWidth(width());
        m_painted.clear();
    }
    return m_lines;
}

TextLines &MaxLinesLabel::linesAt(int width) const
{
    // A query at the widget's own width uses m_lines. Any other width reuses the single m_measure,
    // so a query at a new width discards the previous measure.
    if (width == m_lines.width())
        return m_lines;
    m_measure.setFont(font());
    m_measure.setWidth(width);
    return m_measure;
}

int MaxLinesLabel::shownCount(const TextLines &lines) const
{
    // Counts only lines already broken, so callers break up to m_maxLines first.
    return m_maxLines == allLines ? lines.lineCount() : std::min(m_maxLines, lines.lineCount());
}

bool MaxLinesLabel::cutAt(const TextLines &lines) const
{
    // A text is cut only when the limit is reached and text continues after line m_maxLines - 1
    // (zero-based). A text of exactly m_maxLines lines gets no ellipsis.
    return m_maxLines != allLines && lines.lineCount() >= m_maxLines && lines.continuesAfter(m_maxLines - 1);
}

QString MaxLinesLabel::displayText(const TextLines &lines, int index) const
{
    QString shown = withoutTrailingBlanks(lines.lineText(index));
    // Only the last allowed line of a cut text is rebuilt. Every other line is shown as broken,
    // without its trailing blanks.
    if (index != m_maxLines - 1 || !cutAt(lines))
        return shown;
    // The last line shown of a text that goes on: the rest of its paragraph
    // cut at the width, not the line as broken, which may end far short of
    // it (at a hyphen or a blank before a long word).
    const QFontMetrics metrics(font());
    const TextLines::Line &line = lines.line(index);
    // At most lastLineCharacters from the line's start are measured, and only up to the end of its
    // paragraph.
    QString rest = lines.text().mid(line.start, lastLineCharacters);
    const qsizetype paragraphEnd = rest.indexOf(QChar(QChar::LineSeparator));
    if (paragraphEnd >= 0)
        rest.truncate(paragraphEnd);
    rest = withoutTrailingBlanks(rest);
    // Eliding the rest is tried only when it is longer than the broken line and overflows the
    // width. An elided result no longer than the ellipsis shows no text, so the fallback below is
    // used instead.
    if (rest.size() > shown.size() && metrics.horizontalAdvance(rest) > lines.width()) {
        const QString elided = metrics.elidedText(rest, Qt::ElideRight, lines.width());
        if (elided.size() > int(ellipsis.size()))
            return elided;
    }
    // Otherwise the broken line gets the ellipsis appended, or is elided to leave room for it when
    // that overflows. elidedText may or may not add the ellipsis itself, hence the endsWith check.
    if (metrics.horizontalAdvance(shown + ellipsis) <= lines.width())
        return shown + ellipsis;
    shown = metrics.elidedText(shown, Qt::ElideRight, lines.width() - metrics.horizontalAdvance(ellipsis));
    return shown.endsWith(ellipsis) ? shown : shown + ellipsis;
}

QStringList MaxLinesLabel::linesForWidth(int width) const
{
    QStringList shown;
    // A non-positive width yields no lines.
    if (width <= 0)
        return shown;
    // A fresh TextLines at the asked width, so neither m_lines nor m_measure is changed.
    TextLines lines(m_text, font(), width);
    // With allLines, the whole text is broken here in one go.
    lines.breakUntil(m_maxLines == allLines ? std::numeric_limits<int>::max() : m_maxLines);
    for (int i = 0; i < shownCount(lines); ++i)
        shown << displayText(lines, i);
    return shown;
}

bool MaxLinesLabel::isCut() const
{
    TextLines &lines = ownLines();
    lines.breakUntil(m_maxLines);
    return cutAt(lines);
}

int MaxLinesLabel::naturalWidth() const
{
    // Measures at most the first naturalWidthCharacters. The result is cached until restartLines
    // resets it to -1.
    if (m_naturalWidth < 0)
        m_naturalWidth = QFontMetrics(font()).horizontalAdvance(m_text.left(naturalWidthCharacters)) + 1;
    return m_naturalWidth;
}

int MaxLinesLabel::heightForWidth(int width) const
{
    TextLines &lines = linesAt(width);
    int count;
    if (m_maxLines == allLines) {
        // The first piece; the rest is estimated until it is broken.
        lines.breakUntil(1);
        count = lines.estimatedLineCount();
    } else {
        lines.breakUntil(m_maxLines);
        count = shownCount(lines);
    }
    // At least one line of height, even for empty text.
    return std::max(1, count) * QFontMetrics(font()).lineSpacing();
}

QSize MaxLinesLabel::sizeHint() const
{
    // The natural width up to the widest hint: when the first characters
    // reach that, the rest of the first few hundred need no measuring.
    if (m_hintWidth < 0) {
        // This shortcut applies only while naturalWidth is not cached. Example: 120 characters
        // whose first 96 measure 500 px give a hint of 480 without measuring 500 characters.
        const bool reached = m_naturalWidth < 0 && m_text.size() > hintCharacters
            && QFontMetrics(font()).horizontalAdvance(m_text.left(hintCharacters)) + 1 >= widestHint;
        // Otherwise the natural width, capped at widestHint.
        m_hintWidth = reached ? widestHint : std::min(naturalWidth(), widestHint);
    }
    // The height is for the hint width, so it goes through linesAt and may use m_measure.
    return {m_hintWidth, heightForWidth(m_hintWidth)};
}

QSize MaxLinesLabel::minimumSizeHint() const
{
    // Four average characters wide and one line high.
    return {QFontMetrics(font()).averageCharWidth() * 4, QFontMetrics(font()).lineSpacing()};
}

QTextLayout &MaxLinesLabel::paintedLine(int index) const
{
    // On a miss, builds the single-line layout of line index from displayText. Entries are keyed
    // by line index, so anything that changes the lines clears m_painted.
    const auto found = m_painted.find(index);
    if (found != m_painted.end())
        return *found->second;
    // At the cap the cache is emptied whole. A reference returned earlier is good only until the
    // next call that builds a layout.
    if (m_painted.size() >= paintedLinesKept)
        m_painted.clear();
    const TextLines::Line &line = m_lines.line(index);
    auto layout = std::make_unique<QTextLayout>(displayText(m_lines, index), font());
    // Only the horizontal part of the alignment applies. Vertical placement is done in paintEvent.
    QTextOption option(m_alignment & Qt::AlignHorizontal_Mask);
    // The text is already one display line, so the layout must not break it again.
    option.setWrapMode(QTextOption::NoWrap);
    // The direction comes from the broken line, not from the text as a whole.
    option.setTextDirection(line.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout->setTextOption(option);
    layout->setFormats(EmojiPresentation::ranges(layout->text()));
    // Its glyphs are kept for the next paints (a scrolled card draws its
    // lines again on every frame); without this each paint shapes anew.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    // If no line could be created the layout has none, and paintEvent and positionAt check for
    // that.
    QTextLine shown = layout->createLine();
    if (shown.isValid()) {
        // Laid out at the full width of the lines, so the horizontal alignment places the text
        // within the widget.
        shown.setLineWidth(m_lines.width());
        shown.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return *m_painted.emplace(index, std::move(layout)).first->second;
}

void MaxLinesLabel::paintEvent(QPaintEvent *event)
{
    TextLines &lines = ownLines();
    const int spacing = QFontMetrics(font()).lineSpacing();
    const int first = std::max(0, event->rect().top() / spacing);
    int last = event->rect().bottom() / spacing;
    if (m_maxLines == allLines) {
        // With allLines, lines up to the last one in view are broken within paintBudgetMs. If more
        // remain, the breaker carries on after the paint.
        lines.breakUntil(last + 1, paintBudgetMs);
        if (!lines.isComplete())
            m_breaker.start();
    } else {
        lines.breakUntil(m_maxLines);
    }
    // The last index cannot pass the lines shown. If no line is shown, last is -1 and the loop
    // does nothing.
    last = std::min(last, shownCount(lines) - 1);

    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int from = std::min(m_anchor, m_cursor);
    const int to = std::max(m_anchor, m_cursor);
    for (int i = first; i <= last; ++i) {
        QTextLayout &layout = paintedLine(i);
        if (layout.lineCount() == 0)
            continue;
        QList<QTextLayout::FormatRange> selections;
        const TextLines::Line &line = lines.line(i);
        const int start = std::max(from, line.start);
        // A cut last line shows the characters before its ellipsis.
        const bool cut = i == m_maxLines - 1 && cutAt(lines);
        // On a cut line the layout holds displayText, which may be the rest of the paragraph
        // elided, not the broken line. So the selectable part is the layout's characters before
        // the ellipsis; other lines use their length in the text.
        const int shownLength = cut ? int(layout.text().size() - ellipsis.size()) : line.length;
        // The end also stays within the layout's text, which drops the line's trailing blanks.
        const int end = std::min<int>({to, line.start + shownLength, line.start + int(layout.text().size())});
        if (start < end) {
            QTextLayout::FormatRange selected;
            // Offsets are relative to the layout, whose text begins at line.start.
            selected.start = start - line.start;
            selected.length = end - start;
            selected.format.setBackground(palette().brush(QPalette::Highlight));
            selected.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections << selected;
        }
        const QTextLine shown = layout.lineAt(0);
        // Each line has a band of one line spacing and is centred in it vertically when its own
        // height differs.
        layout.draw(&painter, QPointF(0, i * spacing + (spacing - shown.height()) / 2), selections);
    }
}

void MaxLinesLabel::changeEvent(QEvent *event)
{
    // A font change re-fonts both TextLines and resets everything cached.
    if (event->type() == QEvent::FontChange) {
        m_lines.setFont(font());
        m_measure.setFont(font());
        restartLines();
    }
    QWidget::changeEvent(event);
}

void MaxLinesLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At an unchanged width there is nothing to redo.
    if (width() == m_lines.width())
        return;
    // A measure at this width was made for the layout that resized us.
    if (m_measure.width() == width() && m_measure.font() == font())
        std::swap(m_lines, m_measure);
    else
        m_lines.setWidth(width());
    m_painted.clear();
    // A text shown whole that is not yet fully broken at the new width keeps breaking.
    if (m_maxLines == allLines && !m_lines.isComplete())
        m_breaker.start();
}

void MaxLinesLabel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_maxLines == allLines && !m_lines.isComplete())
        m_breaker.start();
}

void MaxLinesLabel::breakMore()
{
    // Hidden, a text waits: its lines may never be needed at this width.
    if (m_maxLines != allLines || m_lines.isComplete() || !isVisible()) {
        m_breaker.stop();
        return;
    }
    // Each turn breaks pieces for about breakTurnMs, then yields until the zero-interval timer
    // fires again. Geometry is updated only when the estimated line count moved, since the height
    // comes from it. A repaint follows each turn.
    const int before = m_lines.estimatedLineCount();
    QElapsedTimer clock;
    clock.start();
    while (!m_lines.isComplete() && clock.elapsed() < breakTurnMs)
        m_lines.breakPiece();
    if (m_lines.isComplete())
        m_breaker.stop();
    if (m_lines.estimatedLineCount() != before)
        updateGeometry();
    update();
}

int MaxLinesLabel::positionAt(const QPoint &point) const
{
    TextLines &lines = ownLines();
    const int count = shownCount(lines);
    // Above the text gives offset 0, and below the last shown line gives that line's end.
    // Otherwise it is the offset under x within the line's layout.
    if (count == 0 || point.y() < 0)
        return 0;
    const int index = point.y() / QFontMetrics(font()).lineSpacing();
    if (index >= count) {
        const TextLines::Line &line = lines.line(count - 1);
        return line.start + line.length;
    }
    const TextLines::Line &line = lines.line(index);
    const QTextLayout &layout = paintedLine(index);
    if (layout.lineCount() == 0)
        return line.start;
    // The ellipsis of a cut line is no character of the text.
    const bool cut = index == m_maxLines - 1 && cutAt(lines);
    const int characters = cut ? int(layout.text().size()) - int(ellipsis.size()) : line.length;
    // xToCursor gives an offset into the layout's text, which starts at line.start.
    const int at = layout.lineAt(0).xToCursor(point.x());
    // The offset is clamped so it never passes a cut line's ellipsis or the line's length.
    return line.start + std::clamp(at, 0, std::max(0, characters));
}

void MaxLinesLabel::copySelection(bool toSelectionClipboard) const
{
    if (!hasSelectedText())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Keyboard and menu copies go to the clipboard. Mouse selections go to the selection
    // clipboard, and only where the platform supports one.
    if (!toSelectionClipboard)
        clipboard->setText(selectedText());
    else if (clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void MaxLinesLabel::mousePressEvent(QMouseEvent *event)
{
    if (!m_selectable || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int at = positionAt(event->position().toPoint());
    // Shift keeps the anchor and extends the selection to the click.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = at;
    m_cursor = at;
    // While set, moves extend the selection and the release ends it.
    m_selecting = true;
    setFocus(Qt::MouseFocusReason);
    update();
    event->accept();
}

void MaxLinesLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_cursor = positionAt(event->position().toPoint());
    update();
    event->accept();
}

void MaxLinesLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_selecting) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    // A finished drag puts its text on the selection clipboard.
    copySelection(true);
    event->accept();
}

void MaxLinesLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_selectable || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer.
    const int at = positionAt(event->position().toPoint());
    TextLines &lines = ownLines();
    for (int i = 0; i < shownCount(lines); ++i) {
        const TextLines::Line &line = lines.line(i);
        // Finds the shown line holding the offset. An offset at a line's end also equals the next
        // line's start, and the first match wins.
        if (at < line.start || at > line.start + line.length)
            continue;
        const QString text = lines.lineText(i);
        const qsizetype inLine = at - line.start;
        // Boundaries are searched within that line's text only. Start is the boundary at or before
        // the offset, and end is the next boundary after it.
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
        words.setPosition(inLine);
        const qsizetype start = words.isAtBoundary() ? inLine : std::max<qsizetype>(0, words.toPreviousBoundary());
        words.setPosition(inLine);
        qsizetype end = words.toNextBoundary();
        if (end < 0)
            end = text.size();
        // An empty range leaves the selection as it was.
        if (end > start) {
            m_anchor = line.start + int(start);
            m_cursor = line.start + int(end);
        }
        break;
    }
    setFocus(Qt::MouseFocusReason);
    copySelection(true);
    update();
    event->accept();
}

void MaxLinesLabel::keyPressEvent(QKeyEvent *event)
{
    // Copy and Select All are taken only when the text is selectable; other keys go to the base
    // class.
    if (m_selectable && event->matches(QKeySequence::Copy)) {
        copySelection(false);
        event->accept();
        return;
    }
    if (m_selectable && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MaxLinesLabel::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_selectable) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // A new menu is built on each request and deleted on close. popup returns at once, and Copy is
    // disabled without a selection.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(tr("&Copy"), this, [this] { copySelection(false); });
    copy->setEnabled(hasSelectedText());
    copy->setShortcut(QKeySequence::Copy);
    QAction *all = menu->addAction(tr("Select All"), this, &MaxLinesLabel::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    menu->popup(event->globalPos());
    event->accept();
}

void MaxLinesLabel::focusOutEvent(QFocusEvent *event)
{
    // The selection goes with the focus, not with a menu or another window.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && hasSelectedText()) {
        m_anchor = m_cursor = 0;
        update();
    }
    QWidget::focusOutEvent(event);
}
