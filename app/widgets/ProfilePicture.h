#pragma once

// A person's picture at a fixed size, clipped to a circle or a rounded
// square: the default avatar ("assets/images/profile.png"), a local file
// (a picture just picked), or a picture of the back-end server's ProfilePic/
// folder, which fades in over the default avatar once it has loaded (and is
// replaced by it for good when it cannot be loaded).

#include "widgets/NetworkImageLoader.h"

#include <QImage>
#include <QString>

#include <optional>
#include <QVariantAnimation>
#include <QWidget>

class ProfilePicture : public QWidget
{
    Q_OBJECT
public:
    enum class Shape { Circle, Rounded };
    enum class Source { Default, File, Server };

    explicit ProfilePicture(QSize size, Shape shape = Shape::Circle, QWidget *parent = nullptr);

    static QString defaultAsset() { return QStringLiteral(":/assets/images/profile.png"); }
    // The address of a stored picture name, kept to one name inside ProfilePic/.
    static QString serverUrl(const QString &name);

    void showDefault();
    void showFile(const QString &path);
    // An empty name shows the default avatar.
    void showServerPicture(const QString &name);
    // The name of the person's picture, as the server stores it; empty for none.
    void showName(const QString &name) { showServerPicture(name); }
    // A profile form's picture: the stored picture when a name is held, the
    // picked file while no name is held, otherwise the default avatar.
    void showFormPicture(const std::optional<QString> &photoUrl, const QString &pickedFile);

    Source source() const { return m_source; }
    // The file or address shown (empty for the default).
    const QString &location() const { return m_location; }
    // Whether the picture itself (not the default avatar under it) shows.
    bool isPictureShown() const { return !m_image.isNull(); }

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void loaded(const QString &url, const NetworkImageLoader::Picture &picture);

    QSize m_size;
    Shape m_shape;
    Source m_source = Source::Default;
    QString m_location;
    QImage m_image;
    QImage m_default;
    QVariantAnimation m_fade;
};
