/*
 * Builds a profile summary and shows it in an OverlayDialog of panelSize. profileContent makes one
 * scrollable white column: avatar, name, user name, role line, the hug and helpful totals, then
 * the summary. The two label helpers keep the texts a member wrote, which are line-limited
 * MaxLinesLabels, apart from the dialog's own fixed words, which are PlainLabels. show creates the
 * dialog without a parent and opens it over the context's window; a tap inside or outside the
 * panel, or Escape, closes it.
 */
#include "pages/communitydesktop/AuthorProfileDialog.h"

#include "pages/communitydesktop/CommunityCardTexts.h"
#include "widgets/AssetImages.h"
#include "widgets/PageStyle.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A text of the profile, from its owner: plain, on at most `lines` lines.
MaxLinesLabel *authorText(const QString &value, int lines, const QFont &font, const QString &name,
                    Qt::Alignment alignment = Qt::AlignHCenter)
{
    // Made without a parent; adding it to the layout gives it one.
    auto *label = new MaxLinesLabel(value, lines);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

// The dialog's own words.
PlainLabel *ownText(const QString &value, const QFont &font)
{
    // For fixed wording of the dialog, never for text from a profile.
    auto *label = new PlainLabel(value);
    label->setFont(font);
    return label;
}

// One total row: a 24 x 24 icon scaled to fit and its text, with zero margins so the two rows stay
// compact side by side.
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
    row->addWidget(ownText(value, WidgetStyle::inter(13)));
    return box;
}

QWidget *profileContent(const Userprofile &profile)
{
    // Resizable so the inner column follows the area's width; the stylesheet paints both the area
    // and the content widget inside its viewport white, followed by the shared scroll bar style.
    auto *scroll = new QScrollArea;
    scroll->setAccessibleName(QStringLiteral("Profile"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }")
                          + PageStyle::scrollBarStyle());
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(30, 24, 30, 24);
    layout->setSpacing(6);
    auto *avatar = new ProfileAvatar(70);
    avatar->setPhoto(profile.photo_url);
    layout->addWidget(avatar, 0, Qt::AlignHCenter);
    layout->addWidget(authorText(profile.name.value_or(QString()), 2, WidgetStyle::inter(18, QFont::Bold),
                           QStringLiteral("profileName")));
    // The user name sits in an isolate inside the brackets, so direction marks in it cannot
    // reorder the parentheses around it.
    layout->addWidget(authorText(QStringLiteral("(") + isolatedText(profile.username.value_or(QString())) + QStringLiteral(")"),
                           1, WidgetStyle::inter(14), QStringLiteral("profileUserName")));
    layout->addWidget(authorText(AuthorProfileDialog::roleLine(profile), 2, WidgetStyle::inter(14),
                           QStringLiteral("profileRole")));
    // Stretches on both sides centre the two totals, 30 apart; a missing total shows as 0, e.g. no
    // total_hug gives "0 Hug received".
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
    layout->addWidget(ownText(QStringLiteral("Summary"), WidgetStyle::inter(16, QFont::Bold)));
    // The summary alone has no line limit and is left-aligned; the scroll area carries any
    // overflow.
    layout->addWidget(authorText(profile.summary.value_or(QString()), MaxLinesLabel::allLines, WidgetStyle::inter(14),
                           QStringLiteral("profileSummary"), Qt::AlignLeft));
    // The trailing stretch keeps a short profile at the top of the panel.
    layout->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

} // namespace

// The content is built before the base class, which takes it together with the fixed panel size.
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
    // A missing name never equals assistantName, so such a profile gets the patient line with an
    // empty stage.
    if (profile.name == CommunityCardTexts::assistantName)
        return QStringLiteral("AI assistant");
    return QStringLiteral("Patient - ") + isolatedText(profile.stage_name.value_or(QString()));
}

AuthorProfileDialog *AuthorProfileDialog::show(QWidget *context, const Userprofile &profile)
{
    // Created without a parent; the dialog is attached only when it is opened over the context.
    auto *dialog = new AuthorProfileDialog(profile);
    dialog->open(context);
    return dialog;
}
