#include "pages/communitydesktop/AuthorProfileDialog.h"

#include "pages/communitydesktop/CommunityCardTexts.h"
#include "widgets/AssetImages.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *text(const QString &value, const QFont &font, Qt::Alignment alignment = Qt::AlignHCenter)
{
    auto *label = new QLabel(value);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    return label;
}

QWidget *received(const QString &iconPath, const QString &value)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *icon = new QLabel;
    icon->setFixedSize(24, 24);
    icon->setScaledContents(true);
    icon->setPixmap(AssetImages::pixmap(iconPath));
    row->addWidget(icon);
    row->addWidget(text(value, WidgetStyle::inter(13), Qt::AlignLeft | Qt::AlignVCenter));
    return box;
}

QWidget *profileContent(const Userprofile &profile)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }")
                          + WidgetStyle::thinScrollBars());
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(30, 24, 30, 24);
    layout->setSpacing(6);
    auto *avatar = new ProfileAvatar(70);
    avatar->setPhoto(profile.photo_url);
    layout->addWidget(avatar, 0, Qt::AlignHCenter);
    layout->addWidget(text(profile.name.value_or(QString()), WidgetStyle::inter(18, QFont::Bold)));
    layout->addWidget(text(QStringLiteral("(") + profile.username.value_or(QString()) + QStringLiteral(")"),
                           WidgetStyle::inter(14)));
    layout->addWidget(text(AuthorProfileDialog::roleLine(profile), WidgetStyle::inter(14)));
    auto *counts = new QHBoxLayout;
    counts->addStretch(1);
    counts->addWidget(received(QStringLiteral(":/assets/images/hug.png"),
                               QString::number(profile.total_hug.value_or(0)) + QStringLiteral(" Hug received")));
    counts->addSpacing(30);
    counts->addWidget(received(QStringLiteral(":/assets/images/helpful.png"),
                               QString::number(profile.total_helpful.value_or(0))
                                   + QStringLiteral(" Helpful received")));
    counts->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(counts);
    layout->addSpacing(10);
    layout->addWidget(text(QStringLiteral("Summary"), WidgetStyle::inter(16, QFont::Bold), Qt::AlignLeft));
    layout->addWidget(text(profile.summary.value_or(QString()), WidgetStyle::inter(14), Qt::AlignLeft));
    layout->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

} // namespace

AuthorProfileDialog::AuthorProfileDialog(const Userprofile &profile, QWidget *parent)
    : OverlayDialog(profileContent(profile), panelSize, parent)
{
    setObjectName(QStringLiteral("authorProfileDialog"));
    setCloseOnTapOutside(true);
    setCloseOnPanelTap(true);
    setCloseOnEscape(true);
}

QString AuthorProfileDialog::roleLine(const Userprofile &profile)
{
    if (profile.name == CommunityCardTexts::assistantName)
        return QStringLiteral("AI assistant");
    return QStringLiteral("Patient - ") + profile.stage_name.value_or(QString());
}

AuthorProfileDialog *AuthorProfileDialog::show(QWidget *context, const Userprofile &profile)
{
    auto *dialog = new AuthorProfileDialog(profile);
    dialog->open(context);
    return dialog;
}
