#include "widgets/DropdownOverlay.h"

#include "widgets/WidgetStyle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

DropdownOverlay::DropdownOverlay(const QList<DropdownItem> &items, const DropdownStyle &style, QWidget *anchor)
    : m_anchor(anchor)
    , m_style(style)
    , m_surface(new QWidget(this))
    , m_scroll(new QScrollArea(m_surface))
    , m_column(new QWidget)
{
    setObjectName(QStringLiteral("dropdownOverlay"));
    m_surface->setObjectName(QStringLiteral("dropdownSurface"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);

    QPalette palette = m_column->palette();
    palette.setColor(QPalette::WindowText, WidgetStyle::bodyText());
    m_column->setPalette(palette);
    m_column->setFont(WidgetStyle::bodyFont());

    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(style.padding.value_or(QMargins()));
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *row = new QWidget(m_column);
        row->setObjectName(QStringLiteral("dropdownRow"));
        row->setAttribute(Qt::WA_Hover);
        row->setCursor(Qt::PointingHandCursor);
        row->setProperty("rowIndex", i);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(6, 0, 6, 0);
        QWidget *child = items[i].makeChild();
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(child);
        row->installEventFilter(this);
        layout->addWidget(row);
        m_rows.append(row);
    }
    m_scroll->setWidget(m_column);
    m_column->setAutoFillBackground(false); // the surface shows through
    m_surface->installEventFilter(this);

    connect(this, &WindowOverlay::windowResized, this, &DropdownOverlay::place);
}

void DropdownOverlay::place()
{
    if (!m_anchor || !coveredWindow())
        return;
    const QPoint topLeft = m_anchor->mapTo(coveredWindow(), QPoint(0, 0));
    const int w = m_anchor->width();
    const int h = m_anchor->height();
    m_listTop = topLeft.y() + h + 5;
    m_maxListHeight = qMax(0, coveredWindow()->height() - m_listTop - 15);
    const int content = m_column->sizeHint().height();
    m_listHeight = qMin(content, m_maxListHeight);
    m_fullRect = QRect(topLeft.x(), m_listTop, w, m_listHeight);
    applyProgress();
}

void DropdownOverlay::setProgress(qreal progress)
{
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

bool DropdownOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *row = qobject_cast<QWidget *>(watched); row && m_rows.contains(row)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return true;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && row->rect().contains(mouse->position().toPoint()))
                emit rowClicked(row->property("rowIndex").toInt());
            return true;
        }
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
            row->setProperty("hovered", event->type() == QEvent::HoverEnter);
            m_surface->update();
            break;
        default:
            break;
        }
    }
    if (watched == m_surface && event->type() == QEvent::Paint) {
        // The hover tint of the row under the pointer.
        QPainter painter(m_surface);
        painter.setRenderHint(QPainter::Antialiasing);
        for (QWidget *row : std::as_const(m_rows)) {
            if (!row->property("hovered").toBool())
                continue;
            const QRect box(row->mapTo(m_surface, QPoint(0, 0)), row->size());
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(68, 76, 133, 22));
            painter.drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 4, 4);
        }
        return true;
    }
    return WindowOverlay::eventFilter(watched, event);
}

void DropdownOverlay::paintEvent(QPaintEvent *event)
{
    WindowOverlay::paintEvent(event);
    const QRectF surface = QRectF(m_surface->geometry());
    if (surface.height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = m_style.borderRadius.value_or(0);
    const qreal elevation = m_style.elevation.value_or(0);
    if (elevation > 0) {
        const int layers = qMax(2, int(elevation));
        for (int i = layers; i >= 1; --i) {
            const qreal spread = i * 1.2;
            painter.setBrush(QColor(0, 0, 0, 8));
            painter.drawRoundedRect(surface.adjusted(-spread / 2, -spread / 4 + 1, spread / 2, spread), radius + spread / 2,
                                    radius + spread / 2);
        }
    }
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(surface, radius, radius);
}
