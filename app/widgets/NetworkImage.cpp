#include "widgets/NetworkImage.h"

#include "widgets/NetworkImageLoader.h"

#include <QPainter>

NetworkImage::NetworkImage(QSize size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&NetworkImageLoader::instance(), &NetworkImageLoader::finished, this, &NetworkImage::onFinished);
}

void NetworkImage::setUrl(const QString &url)
{
    if (url == m_url && m_status != Status::Failed)
        return;
    m_url = url;
    m_image = QImage();
    if (url.isEmpty()) {
        setStatus(Status::Empty);
        update();
        return;
    }
    NetworkImageLoader &loader = NetworkImageLoader::instance();
    const QImage cached = loader.cached(url);
    if (!cached.isNull()) {
        m_image = cached;
        setStatus(Status::Loaded);
    } else if (loader.recentlyFailed(url)) {
        setStatus(Status::Failed);
    } else {
        setStatus(Status::Loading);
        loader.load(url);
    }
    update();
}

void NetworkImage::onFinished(const QString &url, const QImage &image)
{
    if (url != m_url || m_status != Status::Loading)
        return;
    m_image = image;
    setStatus(image.isNull() ? Status::Failed : Status::Loaded);
    update();
}

void NetworkImage::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged(status);
}

void NetworkImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return; // loading or failed: an empty place
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_image);
}
