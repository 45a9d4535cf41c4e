/*
 * Shows a person's picture clipped to a circle or a rounded rectangle with radius 10. The picture
 * is the bundled default, a local file read whole, or a server picture named by its address in
 * m_location. A server picture comes from the shared loader's cache at once, or else arrives later
 * through loaded. loaded keeps it only if that address is still wanted, then fades it in over 250
 * ms. paintEvent draws the default beneath whenever the image is null or the fade runs.
 */
#include "widgets/ProfilePicture.h"

#include "global/Settings.h"
#include "widgets/NetworkImageLoader.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

ProfilePicture::ProfilePicture(QSize size, Shape shape, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_shape(shape)
    , m_default(defaultAsset())
{
    setFixedSize(size);
    m_fade.setDuration(250);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&NetworkImageLoader::instance(), &NetworkImageLoader::finished, this, &ProfilePicture::loaded);
}

QString ProfilePicture::serverUrl(const QString &name)
{
    // One path segment, whatever the name holds ("/", "..", "?", "#").
    return Settings::serverBaseUrl() + QStringLiteral("ProfilePic/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

void ProfilePicture::showDefault()
{
    m_source = Source::Default;
    m_location.clear();
    m_image = QImage();
    update();
}

void ProfilePicture::showFile(const QString &path)
{
    m_source = Source::File;
    m_location = path;
    // Reads the file at full size. An unreadable file leaves a null image, so the default shows
    // while source and location still name the file.
    m_image = QImage(path);
    m_fade.stop();
    update();
}

void ProfilePicture::showServerPicture(const QString &name)
{
    // Handled before the address is built, since serverUrl of an empty name would give the bare
    // ProfilePic/ address.
    if (name.isEmpty()) {
        showDefault();
        return;
    }
    const QString url = serverUrl(name);
    // An address already shown or pending is left alone, so repeated calls neither reload nor
    // restart the fade.
    if (m_source == Source::Server && m_location == url)
        return;
    m_source = Source::Server;
    m_location = url;
    NetworkImageLoader &loader = NetworkImageLoader::instance();
    m_image = loader.cached(url);
    m_fade.stop();
    if (m_image.isNull())
        loader.load(url);
    update();
}

void ProfilePicture::showFormPicture(const std::optional<QString> &photoUrl, const QString &pickedFile)
{
    // A held but empty name shows the default rather than the picked file.
    if (photoUrl && !photoUrl->isEmpty())
        showServerPicture(*photoUrl);
    else if (!photoUrl && !pickedFile.isEmpty())
        showFile(pickedFile);
    else
        showDefault();
}

void ProfilePicture::loaded(const QString &url, const NetworkImageLoader::Picture &picture)
{
    // Keeps only the address still wanted; a failed load leaves the default in place.
    if (m_source != Source::Server || url != m_location || picture.isNull())
        return;
    m_image = picture.image;
    m_fade.start();
}

void ProfilePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const QRectF area(rect());
    if (m_shape == Shape::Circle)
        clip.addEllipse(area);
    else
        clip.addRoundedRect(area, 10, 10);
    painter.setClipPath(clip);

    auto draw = [&](const QImage &image) {
        // Fill the area, cutting what sticks out (centred).
        const QSizeF scaled = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.drawImage(target, image);
    };
    const bool fading = m_fade.state() == QAbstractAnimation::Running;
    // While fading, the default stays beneath and the picture is drawn over it at the current
    // opacity. Once the fade ends, the picture is drawn alone at full opacity.
    if (m_image.isNull() || fading)
        draw(m_default);
    if (!m_image.isNull()) {
        painter.setOpacity(fading ? m_fade.currentValue().toReal() : 1.0);
        draw(m_image);
    }
}
