/*
 * Builds one focusable row per item inside a scroll area on a surface widget, and filters events
 * both for the rows and for the anchor's chain of ancestors. A row's own Paint event is swallowed
 * and replaced by paintRow, while its child control still paints on top. The row's keys, clicks
 * and hovers become focus moves, rowClicked and hover tints. place() measures the anchor in the
 * covered window and fixes m_fullRect. applyProgress shows the revealed part of it, and paintEvent
 * draws the shadow and the white fill behind the surface.
 */
#include "widgets/DropdownOverlay.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/AppStyle.h"
#include "widgets/WidgetStyle.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

DropdownOverlay::DropdownOverlay(const QList<DropdownItem> &items, const DropdownStyle &style, QWidget *anchor,
                                 int chosen)
    : m_anchor(anchor)
    , m_style(style)
    , m_surface(new QWidget(this))
    , m_scroll(new QScrollArea(m_surface))
    , m_column(new QWidget)
    , m_chosen(chosen >= 0 && chosen < items.size() ? chosen : -1)
{
    setObjectName(QStringLiteral("dropdownOverlay"));
    // The open list has the keyboard, and gives it back to the button.
    setModal(true);
    m_surface->setObjectName(QStringLiteral("dropdownSurface"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus); // the entries take the keyboard
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The viewport stays transparent so the white fill that paintEvent draws under the surface
    // shows through.
    m_scroll->viewport()->setAutoFillBackground(false);

    QPalette palette = m_column->palette();
    palette.setColor(QPalette::WindowText, WidgetStyle::bodyText());
    m_column->setPalette(palette);
    m_column->setFont(WidgetStyle::bodyFont());

    // The list takes the anchor's accessible name, or an empty one without an anchor.
    AccessibleWidgets::setRole(m_column, QAccessible::List, anchor ? anchor->accessibleName() : QString());
    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(style.padding.value_or(QMargins()));
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *row = new QWidget(m_column);
        row->setObjectName(QStringLiteral("dropdownRow"));
        row->setAttribute(Qt::WA_Hover);
        row->setCursor(Qt::PointingHandCursor);
        row->setFocusPolicy(Qt::StrongFocus);
        // rowIndex is how eventFilter maps a row back to its entry.
        row->setProperty("rowIndex", i);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(6, 0, 6, 0);
        QWidget *child = items[i].makeChild();
        // The child lets the mouse through, so presses and hovers reach the row, where the filter
        // handles them.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(child);
        AccessibleWidgets::setRole(row, QAccessible::ListItem,
                                   items[i].text().isEmpty() ? AccessibleWidgets::shownTexts(child) : items[i].text());
        row->installEventFilter(this);
        layout->addWidget(row);
        m_rows.append(row);
    }
    m_scroll->setWidget(m_column);
    m_column->setAutoFillBackground(false); // the surface shows through

    connect(this, &WindowOverlay::windowResized, this, &DropdownOverlay::place);
    // The ancestor chain is read once, here, as it stands when the list is built.
    watchAnchor();
}

DropdownOverlay::~DropdownOverlay()
{
    // Removes the filters; QPointer skips ancestors already deleted.
    unwatchAnchor();
}

void DropdownOverlay::watchAnchor()
{
    // Scrolling the page moves a widget between the button and the window
    // (the scrolled content, a list's row): the list goes along.
    for (QWidget *w = m_anchor; w && !w->isWindow(); w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

void DropdownOverlay::unwatchAnchor()
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
}

int DropdownOverlay::focusedIndex() const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->hasFocus())
            return i;
    }
    return -1;
}

void DropdownOverlay::showEvent(QShowEvent *event)
{
    WindowOverlay::showEvent(event);
    // The keyboard starts on the choice so far, or on the first entry.
    const int start = m_chosen >= 0 ? m_chosen : 0;
    // With no rows, start 0 is not below the size, and nothing gets the focus.
    if (start < m_rows.size() && !m_rows[start]->hasFocus())
        m_rows[start]->setFocus(Qt::OtherFocusReason);
}

void DropdownOverlay::place()
{
    // Without an anchor (deleted, so the QPointer is null) or a covered window, the list keeps its
    // last geometry.
    if (!m_anchor || !coveredWindow())
        return;
    const QPoint topLeft = m_anchor->mapTo(coveredWindow(), QPoint(0, 0));
    // The part of the button that the widgets around it show.
    QRect shown(topLeft, m_anchor->size());
    // Intersects the button with every ancestor up to the covered window. A button scrolled out of
    // a scroll area's viewport leaves an empty rect.
    for (QWidget *w = m_anchor->parentWidget(); w && w != coveredWindow(); w = w->parentWidget())
        shown &= QRect(w->mapTo(coveredWindow(), QPoint(0, 0)), w->size());
    if (shown.isEmpty()) {
        emit anchorLost();
        return;
    }
    const int w = m_anchor->width();
    const int h = m_anchor->height();
    // For example, a 40 high button at y 100 in a 600 high window gives top 145 and a maximum of
    // 600 - 145 - 15 = 440. Content 300 high gives a 300 list; content 800 high gives 440, and the
    // list scrolls.
    m_listTop = topLeft.y() + h + 5;
    m_maxListHeight = qMax(0, coveredWindow()->height() - m_listTop - 15);
    const int content = m_column->sizeHint().height();
    // The maximum never goes below 0, so a button near the bottom gets a list of height 0.
    m_listHeight = qMin(content, m_maxListHeight);
    m_fullRect = QRect(topLeft.x(), m_listTop, w, m_listHeight);
    applyProgress();
    // The entry with the keyboard in sight, in the list at its size now.
    if (const int focused = focusedIndex(); focused >= 0)
        m_scroll->ensureWidgetVisible(m_rows[focused], 0, 0);
}

void DropdownOverlay::setProgress(qreal progress)
{
    // Progress is clamped to 0..1, so shown never exceeds the full height.
    m_progress = qBound(0.0, progress, 1.0);
    applyProgress();
}

void DropdownOverlay::applyProgress()
{
    // The surface grows from the top; the list inside keeps its bottom edge
    // on the surface's bottom edge, so it unrolls downwards.
    const int shown = qRound(m_fullRect.height() * m_progress);
    m_surface->setGeometry(m_fullRect.x(), m_fullRect.y(), m_fullRect.width(), shown);
    m_scroll->setGeometry(0, shown - m_fullRect.height(), m_fullRect.width(), m_fullRect.height());
    update();
}

bool DropdownOverlay::rowKeyPress(int index, QKeyEvent *event)
{
    int target;
    // Up on the first row and Down on the last find no target, and the key is still consumed; the
    // list does not wrap.
    switch (event->key()) {
    case Qt::Key_Up:
        target = index - 1;
        break;
    case Qt::Key_Down:
        target = index + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = int(m_rows.size()) - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Auto-repeat is ignored so holding the key chooses once, but the repeats are still
        // consumed.
        if (!event->isAutoRepeat())
            emit rowClicked(index);
        return true;
    default:
        // Other keys, Escape among them, are left to the base class.
        return false;
    }
    if (target >= 0 && target < m_rows.size()) {
        // The keyboard is in use: the entry it reaches shows the mark.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        m_rows[target]->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool DropdownOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // Watched ancestors are never swallowed. Their moves and resizes place the list again only
    // while it is visible.
    if (m_watched.contains(watched)) {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible())
            place();
        return WindowOverlay::eventFilter(watched, event);
    }
    if (auto *row = qobject_cast<QWidget *>(watched); row && m_rows.contains(row)) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Keys that rowKeyPress does not handle carry on to the base class.
            if (rowKeyPress(row->property("rowIndex").toInt(), static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::FocusIn:
            m_scroll->ensureWidgetVisible(row, 0, 0);
            row->update();
            break;
        case QEvent::FocusOut:
            row->update();
            break;
        case QEvent::Paint:
            paintRow(row->property("rowIndex").toInt());
            // Consumed, so the row's own paintEvent never runs.
            return true;
        case QEvent::MouseButtonPress:
            // The press is swallowed and the choice is made on release inside the row, so dragging
            // out of the row before letting go chooses nothing.
            return true;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && row->rect().contains(mouse->position().toPoint()))
                emit rowClicked(row->property("rowIndex").toInt());
            return true;
        }
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
            // paintRow reads the hovered property.
            row->setProperty("hovered", event->type() == QEvent::HoverEnter);
            row->update();
            break;
        default:
            break;
        }
    }
    return WindowOverlay::eventFilter(watched, event);
}

void DropdownOverlay::paintRow(int index)
{
    // Under the entry's own control: the choice so far (tinted, with a tick
    // at its right), the hover tint under the pointer and the focus mark of
    // the entry that has the keyboard.
    QWidget *row = m_rows[index];
    QPainter painter(row);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1 px inset keeps the tints and the focus mark off the row's edges.
    const QRectF box = QRectF(row->rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    if (index == m_chosen) {
        painter.setBrush(QColor(68, 76, 133, 30));
        painter.drawRoundedRect(box, 4, 4);
        // The tick: a 24-unit glyph drawn 12 wide, 8 from the right.
        const qreal unit = 12.0 / 24.0;
        // A 12 by 12 box, its right edge 8 from the row's, centred vertically. The glyph points
        // halve to (2, 6), (4.75, 8.75) and (10, 3.25) from its origin.
        const QPointF origin(box.right() - 8 - 12, box.center().y() - 6);
        QPainterPath tick;
        tick.moveTo(origin + QPointF(4 * unit, 12 * unit));
        tick.lineTo(origin + QPointF(9.5 * unit, 17.5 * unit));
        tick.lineTo(origin + QPointF(20 * unit, 6.5 * unit));
        QPen pen(WidgetStyle::primary(), 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        painter.setPen(Qt::NoPen);
    }
    // The hover tint is drawn over the choice tint, so a hovered choice gets both.
    if (row->property("hovered").toBool()) {
        painter.setBrush(QColor(68, 76, 133, 22));
        painter.drawRoundedRect(box, 4, 4);
    }
    if (AppStyle::showsFocusMark(row))
        AppStyle::paintFocusMark(painter, box, 4);
}

void DropdownOverlay::paintEvent(QPaintEvent *event)
{
    WindowOverlay::paintEvent(event);
    const QRectF surface = QRectF(m_surface->geometry());
    // Nothing is drawn until progress gives the surface some height.
    if (surface.height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = m_style.borderRadius.value_or(0);
    const qreal elevation = m_style.elevation.value_or(0);
    if (elevation > 0) {
        // At least two layers. Elevation 6 gives six, each alpha 8. The outermost, with spread
        // 7.2, reaches 3.6 beyond each side, 0.8 above and 7.2 below, so the shadow lies mostly
        // under the list.
        const int layers = qMax(2, int(elevation));
        for (int i = layers; i >= 1; --i) {
            const qreal spread = i * 1.2;
            painter.setBrush(QColor(0, 0, 0, 8));
            painter.drawRoundedRect(surface.adjusted(-spread / 2, -spread / 4 + 1, spread / 2, spread), radius + spread / 2,
                                    radius + spread / 2);
        }
    }
    // The fill uses the same radius as the shadow, taken from the style (0 when absent).
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(surface, radius, radius);
}
