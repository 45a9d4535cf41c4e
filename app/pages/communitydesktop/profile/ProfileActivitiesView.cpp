/*
 * Builds the activities page and feeds it from the shared ProfilePageState: a search header, a
 * two-tab bar and a pull-to-refresh list whose body is a stream-state view. Tab changes, search
 * edits and back go to the state. The page pushes stream values in through showValue, which keeps
 * only the current tab's values and hands loaded answers to build. redraw copies the search
 * visibility and tab index from the state. Each built row installs this view as its event filter,
 * so Up and Down move between rows and only the last focused row stays a Tab stop.
 */
#include "pages/communitydesktop/profile/ProfileActivitiesView.h"
#include "global/DirectionControls.h"

#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AssetImages.h"
#include "widgets/EmptyListText.h"
#include "widgets/GlyphIcon.h"
#include "widgets/ListParts.h"
#include "widgets/NetworkImage.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/RefreshList.h"
#include "widgets/SearchHeader.h"
#include "widgets/StreamStateView.h"
#include "widgets/StyledLabel.h"
#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Colours come as QRgb with alpha in the top byte, so callers pass 0xFF... for opaque text.
QLabel *activityText(const QString &content, int size, QRgb color)
{
    return styledLabel(content, size, QFont::Normal, QColor::fromRgba(color), true);
}

} // namespace

QString ProfileActivitiesView::kindIcon(const QString &photoUrl)
{
    // Only exact, case-sensitive matches count: "Hug" or an empty photo_url falls through to the
    // empty result.
    if (photoUrl == QLatin1String("comment"))
        return QStringLiteral(":/assets/images/comment.png");
    if (photoUrl == QLatin1String("hug"))
        return QStringLiteral(":/assets/images/hug.png");
    if (photoUrl == QLatin1String("helpful"))
        return QStringLiteral(":/assets/images/helpful.png");
    return QString();
}

QString ProfileActivitiesView::entryText(const Msglst &entry)
{
    // A missing msgString gives an empty text; remove takes out every "“”" pair, not just the
    // first, so "sent “” a GIF" becomes "sent  a GIF".
    QString message = entry.msgString.value_or(QString());
    if (!entry.gif_url.value_or(QString()).isEmpty())
        message.remove(QStringLiteral("\u201C\u201D"));
    return withStrayDirectionControlsNeutralised(message);
}

ProfileActivitiesView::ProfileActivitiesView(ProfilePageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_tabs(underlinedTabBar({QStringLiteral("You"), QStringLiteral("From community")}))
    , m_list(new RefreshList)
    , m_content(new StreamStateView)
{
    m_header = new SearchHeader(QStringLiteral("Activities"), &state->searchController);
    m_header->setOnBack([state] { state->backFromActivities(); });
    connect(m_header, &SearchHeader::searchEdited, state,
            [state](const QString &text) { state->textChangeActivity(text); });
    connect(m_header, &SearchHeader::searchToggled, state, &ProfilePageState::toggleSearch);
    m_tabs->setObjectName(QStringLiteral("activityTabs"));
    // redraw sets this bar to the state's tab, which fires currentChanged again; the check keeps
    // that echo from writing the same tab back to the state.
    connect(m_tabs, &QTabBar::currentChanged, state, [state](int index) {
        if (index != state->activityTab())
            state->setActivityTab(index);
    });

    m_list->setObjectName(QStringLiteral("activityList"));
    m_list->setAccessibleName(QStringLiteral("Activities"));
    m_list->setBody(m_content);
    m_list->setOnRefresh([this] { refresh(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    // The header runs full width; the tabs and list sit inside 24-pixel side margins, and the list
    // takes all remaining height.
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 12);
    body->setSpacing(12);
    body->addWidget(m_tabs);
    body->addWidget(m_list, 1);
    layout->addLayout(body, 1);
}

void ProfileActivitiesView::refresh()
{
    // Tab 1 fetches the From-community list; 0 or any other value fetches the You list.
    if (m_state->activityTab() == 1)
        m_state->communityYouFromBloc().fetchAllCommunityFromList(QString());
    else
        m_state->communityYouFromBloc().fetchAllCommunityYouList(QString());
}

void ProfileActivitiesView::redraw()
{
    m_header->setSearchVisible(m_state->showSearch());
    // Only a differing index is set, so no currentChanged fires when bar and state already agree.
    if (m_tabs->currentIndex() != m_state->activityTab())
        m_tabs->setCurrentIndex(m_state->activityTab());
}

void ProfileActivitiesView::showValue(int tab, const CommunityYouFromBloc::Value &value)
{
    // A value from the other tab's stream is ignored, so it never replaces the list on screen.
    if (tab != m_state->activityTab())
        return;
    // Any value past loading ends a pull's refresh indicator. A loading value that arrives while a
    // pull is running is skipped, so the list already shown stays under the indicator.
    if (value.status() != Status::LOADING)
        m_list->endRefresh();
    else if (m_list->isRefreshing())
        return;
    // The builder captures tab so the rows take the look of the tab the value came from; refresh
    // is passed as the view's other callback.
    m_content->show<ResponseFromActivity>(
        value, [this, tab](const ResponseFromActivity &answer) { return build(tab, answer); },
        [this] { refresh(); });
}

bool ProfileActivitiesView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->objectName() != QLatin1String("activityEntry") || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto *row = static_cast<QWidget *>(watched);
    QWidget *entries = row->parentWidget();
    // The rows are the entries widget's direct children named "activityEntry", in the order build
    // added them; the dividers are not among them.
    const QList<QWidget *> rows = entries->findChildren<QWidget *>(QStringLiteral("activityEntry"), Qt::FindDirectChildrenOnly);
    // On focus, every other row drops to click focus so Tab leaves the list rather than visiting
    // each row; returning false lets the focus event go on to the row.
    if (event->type() == QEvent::FocusIn) {
        // The row with the keyboard is the list's stop of Tab.
        for (QWidget *other : rows)
            other->setFocusPolicy(other == row ? Qt::StrongFocus : Qt::ClickFocus);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only bare Up and Down are taken, or those with just the keypad modifier that keypad arrows
    // carry; any other key or modifier passes on.
    if ((key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    // With three rows, Down on the last (index 2) gives 3 and Up on the first gives -1; both are
    // out of range, so no row gets focus, yet the key is still consumed.
    const qsizetype to = rows.indexOf(row) + (key->key() == Qt::Key_Down ? 1 : -1);
    if (to >= 0 && to < rows.size())
        rows.at(to)->setFocus(key->key() == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true; // at either end the keyboard stays where it is
}

QWidget *ProfileActivitiesView::build(int tab, const ResponseFromActivity &answer)
{
    // A new widget is built for each answer; a missing msglst counts as empty.
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("activityEntries"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 16, 16);
    column->setSpacing(0);
    const std::vector<Msglst> entries = answer.msglst.value_or(std::vector<Msglst>{});
    // Both tabs show the same empty text, 60 pixels below the top.
    if (entries.empty()) {
        column->addSpacing(60);
        column->addWidget(emptyListText(emptyText()));
        column->addStretch(1);
        return list;
    }
    for (const Msglst &entry : entries) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("activityEntry"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 12, 4, 12);
        layout->setSpacing(14);
        const QString photo = entry.photo_url.value_or(QString());
        // Tab 0 rows start with the kind icon taken from photo_url; other tabs use photo_url as
        // the person's picture.
        if (tab == 0) {
            auto *icon = new QLabel;
            icon->setObjectName(QStringLiteral("kindIcon"));
            const QString resource = kindIcon(photo);
            icon->setProperty("icon", resource);
            // The asset is scaled to 52 pixels, twice the 26-pixel label, and setScaledContents
            // shrinks whatever pixmap is set to the label's size.
            icon->setPixmap(resource.isEmpty()
                                ? GlyphIcon::pixmap(Glyph::AddCircleOutline, 26, WidgetStyle::primary(), 2.0)
                                : AssetImages::pixmap(resource).scaled(52, 52, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            icon->setFixedSize(26, 26);
            icon->setScaledContents(true);
            layout->addWidget(icon, 0, Qt::AlignTop);
        } else {
            auto *picture = new ProfileAvatar(40);
            picture->setObjectName(QStringLiteral("entryPicture"));
            picture->setPhoto(photo);
            layout->addWidget(picture, 0, Qt::AlignTop);
        }
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *message = activityText(entryText(entry), 15, 0xFF2E3352);
        message->setObjectName(QStringLiteral("entryText"));
        line->addWidget(message, 1);
        const QString gif = entry.gif_url.value_or(QString());
        // The GIF goes beside the text, top-aligned, only when gif_url is non-empty.
        if (!gif.isEmpty()) {
            auto *animation = new NetworkImage(QSize(40, 40));
            animation->setObjectName(QStringLiteral("entryGif"));
            animation->setUrl(gif);
            line->addWidget(animation, 0, Qt::AlignTop);
        }
        texts->addLayout(line);
        auto *age = activityText(entry.dateDiff.value_or(QString()), 13, 0xFF8A8FB3);
        age->setObjectName(QStringLiteral("entryAge"));
        texts->addWidget(age);
        layout->addLayout(texts, 1);
        // A row of a list as Qt's are: the list is one stop of Tab, on the
        // row last visited (the first at the start), and Up and Down go from
        // row to row; each row is read by its text and age.
        AccessibleWidgets::setRole(row, QAccessible::ListItem,
                                   entryText(entry) + QStringLiteral(", ") + entry.dateDiff.value_or(QString()));
        // Each row adds itself and a divider to column, so the count is 0 only for the first row,
        // which alone starts as a Tab stop; the second row sees 2.
        row->setFocusPolicy(column->count() == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        row->installEventFilter(this);
        column->addWidget(row);
        column->addWidget(listDivider());
    }
    // The stretch keeps a short list packed at the top.
    column->addStretch(1);
    return list;
}
