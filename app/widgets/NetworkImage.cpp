/*
 * A widget that shows one network picture at a fixed size, getting it from the shared
 * NetworkImageLoader. setUrl first asks the loader's cache, then its memory of failures, and only
 * then starts a load. onFinished hears every load the loader completes and keeps only the answer
 * for the current address. showPicture stores the picture, may start a fade whose clock sets both
 * the picture's and the placeholder's opacity, and starts an animation only while the widget is
 * visible. paintEvent draws the placeholder, a movie frame or the cached scaled still, or the
 * broken sign, all inside the clip outline.
 */
#include "widgets/NetworkImage.h"

#include <QBuffer>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

NetworkImage::NetworkImage(QSize size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&NetworkImageLoader::instance(), &NetworkImageLoader::finished, this, &NetworkImage::onFinished);
}

NetworkImage::~NetworkImage()
{
    stopMovie();
}

void NetworkImage::setUrl(const QString &url)
{
    // The same address is skipped unless it failed, so setting it again retries; the loader may
    // still report it as recently failed.
    if (url == m_url && m_status != Status::Failed)
        return;
    m_url = url;
    stopMovie();
    m_picture = {};
    m_scaled = QPixmap();
    // A stopped fade makes pictureOpacity return 1 and ends the placeholder fade-out for the next
    // picture.
    if (m_fade)
        m_fade->stop();
    if (url.isEmpty()) {
        setStatus(Status::Empty);
        update();
        return;
    }
    NetworkImageLoader &loader = NetworkImageLoader::instance();
    // A cached copy that was decoded smaller than this place's device pixels is not returned, so a
    // load at the larger size follows.
    const NetworkImageLoader::Picture cached = loader.cachedPicture(url, decodeBox());
    if (!cached.isNull()) {
        // Already in memory, so it shows at once with no fade.
        showPicture(cached, false);
    } else if (loader.recentlyFailed(url)) {
        // A cached broken picture can still tell the natural size that its file's header gave.
        m_picture.naturalSize = loader.naturalSize(url);
        setStatus(Status::Failed);
    } else {
        setStatus(Status::Loading);
        // The loader ignores an address it is already loading; the answer then comes through its
        // finished signal to onFinished.
        loader.load(url, decodeBox());
    }
    update();
}

QSize NetworkImage::decodeBox() const
{
    // For example, 100×60 at a device pixel ratio of 1.5 gives 150×90.
    return (QSizeF(m_size) * devicePixelRatioF()).toSize();
}

void NetworkImage::onFinished(const QString &url, const NetworkImageLoader::Picture &picture)
{
    // The status check drops answers that come after the widget has already got a picture, or
    // after it was cleared or marked failed.
    if (url != m_url || m_status != Status::Loading)
        return;
    if (picture.isNull()) {
        m_picture.naturalSize = picture.naturalSize;
        setStatus(Status::Failed);
        update();
        return;
    }
    showPicture(picture, m_fadeInMs > 0 || m_placeholderFadeOutMs > 0);
}

void NetworkImage::showPicture(const NetworkImageLoader::Picture &picture, bool fade)
{
    m_picture = picture;
    m_scaled = QPixmap();
    if (fade) {
        if (!m_fade) {
            // The animation is made once and reused. Its value is never read: valueChanged only
            // asks for repaints, and the opacities come from m_fadeClock.
            m_fade = new QVariantAnimation(this);
            m_fade->setStartValue(0.0);
            m_fade->setEndValue(1.0);
            connect(m_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        }
        // The longer of the two fades sets the length. With 200 ms for the picture and 300 ms for
        // the placeholder, repaints go on for 300 ms.
        m_fade->setDuration(std::max(m_fadeInMs, m_placeholderFadeOutMs));
        m_fadeClock.start();
        m_fade->start();
    }
    // A hidden widget does not play; showEvent starts the movie later.
    if (isVisible())
        startMovie();
    setStatus(Status::Loaded);
    update();
}

bool NetworkImage::isPlaying() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

void NetworkImage::startMovie()
{
    // Nothing happens when a movie already plays, when animation is off, or when the picture has
    // no animation bytes.
    if (m_movie || !m_animationEnabled || !m_picture.isAnimated())
        return;
    m_movieBuffer = new QBuffer(this);
    m_movieBuffer->setData(m_picture.animation);
    m_movieBuffer->open(QIODevice::ReadOnly);
    m_movie = new QMovie(m_movieBuffer, QByteArray(), this);
    m_movie->setCacheMode(QMovie::CacheNone);
    // The still was decoded smaller than the file, so the frames are scaled to the same size.
    if (m_picture.naturalSize != m_picture.image.size())
        m_movie->setScaledSize(m_picture.image.size());
    connect(m_movie, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    m_movie->start();
}

void NetworkImage::stopMovie()
{
    if (!m_movie)
        return;
    m_movie->stop();
    // The movie reads from the buffer, so it is deleted first.
    delete m_movie;
    m_movie = nullptr;
    delete m_movieBuffer;
    m_movieBuffer = nullptr;
}

void NetworkImage::setDisplaySize(QSize size)
{
    if (size == m_size)
        return;
    m_size = size;
    setFixedSize(size);
    m_scaled = QPixmap();
    updateGeometry();
    update();
}

void NetworkImage::setFit(Fit fit)
{
    m_fit = fit;
    m_scaled = QPixmap();
    update();
}

void NetworkImage::setCornerRadii(qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft)
{
    m_radii[0] = topLeft;
    m_radii[1] = topRight;
    m_radii[2] = bottomRight;
    m_radii[3] = bottomLeft;
    update();
}

void NetworkImage::setCircular(bool circular)
{
    m_circular = circular;
    update();
}

void NetworkImage::setPlaceholder(const QPixmap &placeholder)
{
    m_placeholder = placeholder;
    update();
}

void NetworkImage::setFadeIn(int durationMs, QEasingCurve curve, int placeholderFadeOutMs, QEasingCurve placeholderCurve)
{
    // Negative durations count as 0, which means no fade.
    m_fadeInMs = std::max(0, durationMs);
    m_fadeInCurve = curve;
    m_placeholderFadeOutMs = std::max(0, placeholderFadeOutMs);
    m_placeholderCurve = placeholderCurve;
}

void NetworkImage::setAnimationEnabled(bool enabled)
{
    m_animationEnabled = enabled;
    if (!enabled)
        stopMovie();
    else if (isVisible())
        startMovie();
    update();
}

void NetworkImage::setShowsBroken(bool shows)
{
    m_showsBroken = shows;
    update();
}

qreal NetworkImage::pictureOpacity() const
{
    // A picture fade of 0 gives full opacity even while the animation runs for the placeholder's
    // fade-out.
    if (!m_fade || m_fade->state() != QAbstractAnimation::Running || m_fadeInMs <= 0)
        return 1.0;
    // With 300 ms and InQuad, 150 ms elapsed gives progress 0.5 and an opacity of 0.25.
    return m_fadeInCurve.valueForProgress(std::min(1.0, m_fadeClock.elapsed() / qreal(m_fadeInMs)));
}

void NetworkImage::setStatus(Status status)
{
    // The signal is emitted only on a real change.
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged(status);
}

void NetworkImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_status == Status::Loaded)
        startMovie();
}

void NetworkImage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    stopMovie();
}

void NetworkImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scaled still is made again at the new size on the next paint.
    m_scaled = QPixmap();
}

QRectF NetworkImage::targetRect(QSize source) const
{
    const QSizeF place = size();
    QSizeF fitted;
    switch (m_fit) {
    case Fit::Contain:
        fitted = QSizeF(source).scaled(place, Qt::KeepAspectRatio);
        break;
    case Fit::Cover:
        fitted = QSizeF(source).scaled(place, Qt::KeepAspectRatioByExpanding);
        break;
    case Fit::Fill:
        fitted = place;
        break;
    }
    // The fitted size is centred. For a 200×100 source in a 100×100 place, Contain gives 100×50 at
    // (0,25), and Cover gives 200×100 at (-50,0), whose overflow falls outside the widget.
    return QRectF(QPointF((place.width() - fitted.width()) / 2, (place.height() - fitted.height()) / 2), fitted);
}

bool NetworkImage::isClipped() const
{
    return m_circular || m_radii[0] > 0 || m_radii[1] > 0 || m_radii[2] > 0 || m_radii[3] > 0;
}

QPainterPath NetworkImage::clipPath() const
{
    QPainterPath path;
    const QRectF r = rect();
    if (m_circular) {
        path.addEllipse(r);
        return path;
    }
    // The outline runs clockwise from the end of the top-left corner. Each arc sweeps -90 degrees,
    // which is clockwise in Qt's angles, inside a square twice the radius.
    const qreal tl = m_radii[0], tr = m_radii[1], br = m_radii[2], bl = m_radii[3];
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void NetworkImage::paintEvent(QPaintEvent *)
{
    const bool hasPicture = !m_picture.isNull();
    const bool fading = m_fade && m_fade->state() == QAbstractAnimation::Running;
    qreal placeholderOpacity = hasPicture ? 0.0 : 1.0;
    // The placeholder's fade-out uses its own duration on the shared clock. With 200 ms and
    // OutQuad, 50 ms elapsed gives t = 0.25 and an opacity of 1 - 0.4375 = 0.5625.
    if (hasPicture && fading && m_placeholderFadeOutMs > 0) {
        const qreal t = std::min(1.0, m_fadeClock.elapsed() / qreal(m_placeholderFadeOutMs));
        placeholderOpacity = 1.0 - m_placeholderCurve.valueForProgress(t);
    }
    // A failed picture that has a placeholder keeps showing the placeholder; the broken sign
    // appears only without one.
    const bool broken = m_status == Status::Failed && m_placeholder.isNull() && m_showsBroken;
    if (!hasPicture && m_placeholder.isNull() && !broken)
        return; // loading: an empty place

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isClipped()) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The clip applies to everything drawn below, the broken sign included.
        painter.setClipPath(clipPath());
    }
    if (broken) {
        paintBroken(painter);
        return;
    }
    if (placeholderOpacity > 0 && !m_placeholder.isNull()) {
        painter.setOpacity(placeholderOpacity);
        // The placeholder is placed by its device-independent size, so a high-density pixmap fits
        // like one at ratio 1.
        painter.drawPixmap(targetRect(m_placeholder.deviceIndependentSize().toSize()), m_placeholder,
                           QRectF(m_placeholder.rect()));
    }
    if (!hasPicture)
        return;
    painter.setOpacity(pictureOpacity());
    // A playing animation draws its current frame and skips the still; a frame that is not ready
    // yet falls back to the still.
    if (m_movie) {
        const QImage frame = m_movie->currentImage();
        if (!frame.isNull()) {
            painter.drawImage(targetRect(frame.size()), frame);
            return;
        }
    }
    // The still picture is scaled once per size and then drawn as it is.
    const qreal ratio = devicePixelRatioF();
    const QRectF target = targetRect(m_picture.image.size());
    const QSize pixels = (target.size() * ratio).toSize();
    // The still is scaled only when the target's device-pixel size changes. A 100×50 target at
    // ratio 2 needs 200×100 pixels.
    if (m_scaled.isNull() || m_scaled.size() != pixels) {
        if (pixels.isEmpty())
            return;
        m_scaled = QPixmap::fromImage(
            m_picture.image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // With the ratio set, the pixmap covers the logical target exactly when it is drawn
        // unscaled.
        m_scaled.setDevicePixelRatio(ratio);
    }
    painter.drawPixmap(target.topLeft(), m_scaled);
}

void NetworkImage::paintBroken(QPainter &painter) const
{
    const QRectF place = rect();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(place, QColor(0xEC, 0xEE, 0xF5));
    const qreal side = std::min({place.width(), place.height()}) * 0.5;
    // Places under 20 pixels on their shorter side get only the grey fill.
    if (side < 10)
        return;
    // A picture frame with a hill, torn across.
    const QRectF frame(place.center() - QPointF(side / 2, side * 0.4), QSizeF(side, side * 0.8));
    const QColor ink(0x9A, 0xA0, 0xB4);
    painter.setPen(QPen(ink, std::max(1.0, side / 16)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, side / 12, side / 12);
    QPainterPath hill;
    hill.moveTo(frame.left(), frame.bottom());
    hill.lineTo(frame.left() + frame.width() * 0.45, frame.top() + frame.height() * 0.25);
    hill.lineTo(frame.left() + frame.width() * 0.62, frame.top() + frame.height() * 0.6);
    hill.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.45);
    hill.lineTo(frame.right(), frame.bottom());
    hill.closeSubpath();
    painter.fillPath(hill, ink);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.22, frame.top() + frame.height() * 0.25), side / 14,
                        side / 14);
    QPainterPath tear;
    tear.moveTo(frame.left() + frame.width() * 0.78, frame.top() - 1);
    tear.lineTo(frame.left() + frame.width() * 0.70, frame.top() + frame.height() * 0.35);
    tear.lineTo(frame.left() + frame.width() * 0.82, frame.top() + frame.height() * 0.6);
    tear.lineTo(frame.left() + frame.width() * 0.72, frame.bottom() + 1);
    painter.drawPath(tear);
}
