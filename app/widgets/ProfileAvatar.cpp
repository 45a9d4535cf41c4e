/*
 * Shows one round picture from one of three sources, recorded in m_source and m_location. These
 * are the bundled default, a local file decoded at once, or a server picture from the shared
 * loader. A server picture is taken from the loader's cache or requested from it. Results arrive
 * through loaded, which keeps only the address still wanted, stores the image and starts a 250 ms
 * fade. paintEvent draws the default beneath while the image is null or the fade runs.
 */
#include "widgets/ProfileAvatar.h"

#include "global/Settings.h"
#include "widgets/AssetImages.h"
#include "widgets/ImageFormat.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

// A picked file at the size it is shown: a photo of many megapixels is not
// decoded whole (nor refused for its size).
QImage readAtSize(const QString &path, QSize shown)
{
    QImageReader reader(path);
    ImageFormat::readAs(reader, ImageFormat::ofFile(path));
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // An invalid full size or an empty target leaves the reader at full size.
    if (full.isValid() && !shown.isEmpty()) {
        // Expanding keeps the image covering the area. A 4000 x 3000 photo for a 100 x 100 view
        // decodes at 133 x 100, and paintEvent crops that to the circle.
        const QSize scaled = full.scaled(shown, Qt::KeepAspectRatioByExpanding);
        // Only shrinks: a file smaller than the view is decoded at its own size.
        if (scaled.width() < full.width())
            reader.setScaledSize(scaled);
    }
    return reader.read();
}

} // namespace

ProfileAvatar::ProfileAvatar(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_default(AssetImages::pixmap(defaultAsset()).toImage())
{
    setObjectName(QStringLiteral("profileAvatar"));
    setFixedSize(diameter, diameter);
    m_fade.setDuration(250);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    // Each animation step repaints with the new opacity.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&NetworkImageLoader::instance(), &NetworkImageLoader::finished, this, &ProfileAvatar::loaded);
}

QString ProfileAvatar::urlFor(const QString &photoName)
{
    // An empty name gives an empty address, which setPhoto takes to mean the default avatar.
    if (photoName.isEmpty())
        return {};
    return Settings::serverBaseUrl() + QStringLiteral("ProfilePic/")
        + QString::fromLatin1(QUrl::toPercentEncoding(photoName));
}

void ProfileAvatar::showDefault()
{
    m_source = Source::Default;
    m_location.clear();
    m_image = QImage();
    m_fade.stop();
    update();
}

void ProfileAvatar::showFile(const QString &path)
{
    m_source = Source::File;
    m_location = path;
    // Decodes at physical pixels, so on a 2x screen a 60 diameter is read at 120 x 120.
    m_image = readAtSize(path, size() * devicePixelRatioF());
    m_fade.stop();
    update();
}

void ProfileAvatar::setPhoto(const std::optional<QString> &photoName)
{
    const QString url = urlFor(photoName.value_or(QString()));
    if (url.isEmpty()) {
        showDefault();
        return;
    }
    // The same address, whether shown or still loading, neither reloads nor restarts a fade.
    if (m_source == Source::Server && m_location == url)
        return;
    m_source = Source::Server;
    m_location = url;
    NetworkImageLoader &loader = NetworkImageLoader::instance();
    // A cached picture shows at once with no fade. A null result starts a load, and the default
    // stays until loaded accepts the picture.
    m_image = loader.cached(url);
    m_fade.stop();
    if (m_image.isNull())
        loader.load(url);
    update();
}

void ProfileAvatar::showFormPicture(const std::optional<QString> &photoUrl, const QString &pickedFile)
{
    // A held but empty name shows the default, not the picked file; only an absent name lets the
    // picked file show.
    if (photoUrl && !photoUrl->isEmpty())
        setPhoto(photoUrl);
    else if (!photoUrl && !pickedFile.isEmpty())
        showFile(pickedFile);
    else
        showDefault();
}

void ProfileAvatar::loaded(const QString &url, const NetworkImageLoader::Picture &picture)
{
    // Drops late results for an address no longer shown, and failed loads, so a failure keeps the
    // default.
    if (m_source != Source::Server || url != m_location || picture.isNull())
        return;
    m_image = picture.image;
    m_fade.start();
}

void ProfileAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF area(rect());
    QPainterPath clip;
    clip.addEllipse(area);
    painter.setClipPath(clip);

    auto draw = [&](const QImage &image) {
        // Fill the circle, cutting what sticks out (centred).
        const QSizeF scaled = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.drawImage(target, image);
    };
    const bool fading = m_fade.state() == QAbstractAnimation::Running;
    // During the fade both are drawn: the picture over the default, at the animation's opacity.
    if (m_image.isNull() || fading)
        draw(m_default);
    if (!m_image.isNull()) {
        painter.setOpacity(fading ? m_fade.currentValue().toReal() : 1.0);
        draw(m_image);
    }
}
