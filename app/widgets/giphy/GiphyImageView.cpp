#include "widgets/giphy/GiphyImageView.h"

#include "widgets/giphy/TransparentImage.h"

#include <QMouseEvent>

namespace giphy {

GiphyImageView::GiphyImageView(GiphyObject item, QSize size, bool useSmallRendition, QWidget *parent)
    : NetworkImage(size, parent)
    , m_item(std::move(item))
{
    setCursor(Qt::PointingHandCursor);
    setFit(Fit::Cover);
    setPlaceholder(TransparentImage::pixmap());
    setFadeIn(fadeInMs, QEasingCurve::InQuad, placeholderFadeOutMs, QEasingCurve::OutQuad);
    const auto rendition = useSmallRendition ? m_item.smallRendition() : m_item.rendition("original");
    setUrl(rendition ? rendition->url : QString());
}

void GiphyImageView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void GiphyImageView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        emit tapped();
}

} // namespace giphy
