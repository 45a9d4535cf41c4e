/*
 * Shows one picked item as a network picture that can be clicked and marked. The constructor sets
 * the look (cover fit, transparent placeholder, cross fade) and the URL of the wanted rendition;
 * paintEvent draws the focus mark over the picture when marked; the press and release handlers
 * together make a click into tapped.
 */
#include "widgets/giphy/GiphyImageView.h"

#include "widgets/AppStyle.h"
#include "widgets/giphy/TransparentImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace giphy {

GiphyImageView::GiphyImageView(GiphyObject item, QSize size, bool useSmallRendition, QWidget *parent)
    : NetworkImage(size, parent)
    , m_item(std::move(item))
{
    setCursor(Qt::PointingHandCursor);
    setFit(Fit::Cover);
    setPlaceholder(TransparentImage::pixmap());
    setFadeIn(fadeInMs, QEasingCurve::InQuad, placeholderFadeOutMs, QEasingCurve::OutQuad);
    // Without the small rendition the "original" one is used; with neither, the URL is empty.
    const auto rendition = useSmallRendition ? m_item.smallRendition() : m_item.rendition("original");
    setUrl(rendition ? rendition->url : QString());
}

void GiphyImageView::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    update();
}

void GiphyImageView::paintEvent(QPaintEvent *event)
{
    NetworkImage::paintEvent(event);
    if (!m_marked)
        return;
    QPainter painter(this);
    // The focus mark is painted after the picture, so it lies on top of it.
    AppStyle::paintFocusMark(painter, QRectF(rect()), 8);
    // A white line inside it, so that it shows on dark pictures too.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    // Inset by 2.75 px with radius 6, so the white line sits just inside the mark.
    painter.drawRoundedRect(QRectF(rect()).adjusted(2.75, 2.75, -2.75, -2.75), 6, 6);
}

void GiphyImageView::mousePressEvent(QMouseEvent *event)
{
    // Only a left press can become a tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void GiphyImageView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A tap needs a left press on this view and a release inside it; dragging out before letting
    // go cancels it.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        emit tapped();
}

} // namespace giphy
