/*
 * Builds the author row once, in the constructor: the avatar, then a column with the name and an
 * optional caption, then a stretch, then an optional date at the right edge.
 */
#include "pages/chat/AuthorLine.h"

#include "widgets/PlainLabel.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AuthorLine::AuthorLine(int pictureSize, const std::optional<QString> &photo, const QString &name,
                       const QString &caption, const QString &date, QWidget *parent)
    : QWidget(parent)
    , m_avatar(new ProfileAvatar(pictureSize, this))
{
    setObjectName(QStringLiteral("authorLine"));
    const QColor ink = QColor::fromRgba(0xFF1F2A56);
    const QColor muted = QColor::fromRgba(0xFF8A94B0);
    m_avatar->setPhoto(photo);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    // Sizes step at 40: a picture of 40 or more gets 10 px spacing and a size-15 name; a smaller
    // one gets 8 px and size 14.
    line->setSpacing(pictureSize >= 40 ? 10 : 8);
    line->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    QLabel *nameLabel = plainLabel(name, WidgetStyle::inter(pictureSize >= 40 ? 15 : 14, QFont::DemiBold), ink, this);
    nameLabel->setObjectName(QStringLiteral("authorName"));
    names->addWidget(nameLabel);
    // An empty caption adds no label, so the name sits alone beside the picture.
    if (!caption.isEmpty()) {
        QLabel *captionLabel = plainLabel(caption, WidgetStyle::inter(12), muted, this);
        captionLabel->setObjectName(QStringLiteral("authorCaption"));
        names->addWidget(captionLabel);
    }
    line->addLayout(names);
    // The stretch pushes the date to the right edge; with no date it only keeps the names packed
    // against the picture.
    line->addStretch();
    if (!date.isEmpty()) {
        QLabel *dateLabel = plainLabel(date, WidgetStyle::inter(12), muted, this);
        dateLabel->setObjectName(QStringLiteral("authorDate"));
        line->addWidget(dateLabel, 0, Qt::AlignVCenter);
    }
}
