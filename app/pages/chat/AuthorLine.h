#pragma once

// The line above a message or a note that names its author: the round
// picture, the user name with its caption under it (none when empty), and at
// the right a date (none when empty).

#include <QString>
#include <QWidget>

#include <optional>

class ProfileAvatar;

class AuthorLine : public QWidget
{
    Q_OBJECT
public:
    AuthorLine(int pictureSize, const std::optional<QString> &photo, const QString &name, const QString &caption,
               const QString &date, QWidget *parent = nullptr);

    ProfileAvatar *avatar() const { return m_avatar; }

private:
    ProfileAvatar *m_avatar;
};
