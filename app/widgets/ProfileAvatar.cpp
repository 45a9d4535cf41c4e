#include "widgets/ProfileAvatar.h"

#include "global/Settings.h"
#include "widgets/NetworkImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

const QImage &defaultAvatar()
{
    static const QImage image(QStringLiteral(":/assets/images/profile.png"));
    return image;
}

} // namespace

ProfileAvatar::ProfileAvatar(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_image(new NetworkImage(QSize(diameter, diameter), this))
{
    setObjectName(QStringLiteral("profileAvatar"));
    setFixedSize(diameter, diameter);
    m_image->hide(); // drawn here, round
    connect(m_image, &NetworkImage::statusChanged, this, qOverload<>(&QWidget::update));
}

QString ProfileAvatar::urlFor(const QString &photoName)
{
    if (photoName.isEmpty())
        return {};
    return Settings::serverBaseUrl() + QStringLiteral("ProfilePic/") + QString::fromLatin1(QUrl::toPercentEncoding(photoName));
}

void ProfileAvatar::setPhoto(const std::optional<QString> &photoName)
{
    m_image->setUrl(urlFor(photoName.value_or(QString())));
    update();
}

QString ProfileAvatar::pictureUrl() const
{
    return m_image->url();
}

bool ProfileAvatar::showsDefault() const
{
    return m_image->image().isNull();
}

void ProfileAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    painter.setClipPath(circle);
    const QImage &image = m_image->image().isNull() ? defaultAvatar() : m_image->image();
    // Cover the circle, cropping the longer side.
    const QSize covered = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    painter.drawImage(target, image);
}
