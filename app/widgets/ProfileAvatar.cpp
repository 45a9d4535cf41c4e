#include "widgets/ProfileAvatar.h"

ProfileAvatar::ProfileAvatar(int diameter, QWidget *parent)
    : ProfilePicture(QSize(diameter, diameter), Shape::Circle, parent)
{
    setObjectName(QStringLiteral("profileAvatar"));
}

QString ProfileAvatar::urlFor(const QString &photoName)
{
    return photoName.isEmpty() ? QString() : serverUrl(photoName);
}

void ProfileAvatar::setPhoto(const std::optional<QString> &photoName)
{
    showServerPicture(photoName.value_or(QString()));
}
