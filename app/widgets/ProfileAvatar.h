#pragma once

// A person's round picture at a fixed diameter, the one picture of people on
// every page: the default avatar ("assets/images/profile.png"), a local file
// (a picture just picked), or the picture of a stored name in the back-end
// server's ProfilePic/ folder, which fades in over the default avatar once it
// has loaded (and is replaced by it for good when it cannot be loaded).

#include "widgets/NetworkImageLoader.h"

#include <QImage>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class ProfileAvatar : public QWidget
{
    Q_OBJECT
public:
    enum class Source { Default, File, Server };

    explicit ProfileAvatar(int diameter, QWidget *parent = nullptr);

    static QString defaultAsset() { return QStringLiteral(":/assets/images/profile.png"); }
    // The address of a stored picture name, kept to one name inside
    // ProfilePic/ whatever it holds ("/", "..", "?", "#"); empty for an
    // empty name.
    static QString urlFor(const QString &photoName);

    // The stored picture name (as the server gives it); an empty or absent
    // name shows the default avatar.
    void setPhoto(const std::optional<QString> &photoName);
    // A picture file on this computer, decoded at the shown size.
    void showFile(const QString &path);
    void showDefault();
    // A profile form's picture: the stored picture while a name is held, the
    // picked file while no name is held, otherwise the default avatar.
    void showFormPicture(const std::optional<QString> &photoUrl, const QString &pickedFile);

    Source source() const { return m_source; }
    // The address or the file the picture comes from; empty for the default avatar.
    QString pictureUrl() const { return m_location; }
    // Whether the default avatar is what shows now (also while a picture loads).
    bool showsDefault() const { return m_image.isNull(); }

    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void loaded(const QString &url, const NetworkImageLoader::Picture &picture);

    Source m_source = Source::Default;
    QString m_location;
    QImage m_image;
    QImage m_default;
    QVariantAnimation m_fade;
};
