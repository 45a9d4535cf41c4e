#pragma once

// A person's round picture: the picture of that name in the server's
// ProfilePic/ folder, or the default avatar (assets/images/profile.png) for
// an empty or absent name, while the picture loads and when it cannot be
// loaded.

#include <QString>
#include <QWidget>

#include <optional>

class NetworkImage;

class ProfileAvatar : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileAvatar(int diameter, QWidget *parent = nullptr);

    // The stored picture name (as the server gives it).
    void setPhoto(const std::optional<QString> &photoName);
    // The address the picture loads from; empty for the default avatar.
    QString pictureUrl() const;
    // Whether the default avatar is what shows now.
    bool showsDefault() const;

    // The address of a stored picture name; empty for an empty name.
    static QString urlFor(const QString &photoName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NetworkImage *m_image;
};
