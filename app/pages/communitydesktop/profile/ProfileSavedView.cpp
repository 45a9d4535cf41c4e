/*
 * Builds the "Saved" view and keeps it in step with the page state. The constructor wires the
 * search header to the state and the pull-to-refresh list to the saved bloc's fetch. showValue
 * passes each bloc value to the stream view, which calls build on data to make one row per saved
 * item. Each row's "more" button opens a popup whose "Remove" runs the state's deleteSaveData.
 * redraw mirrors the state's showSearch and removal flag. build replaces m_items and m_moreButtons
 * together, so an index means the same item in both.
 */
#include "pages/communitydesktop/profile/ProfileSavedView.h"

#include "widgets/AccessibleWidgets.h"

#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "widgets/EmptyListText.h"
#include "widgets/GlyphIcon.h"
#include "widgets/IconButton.h"
#include "widgets/ListParts.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PopupMenuWidget.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/RefreshList.h"
#include "widgets/SearchHeader.h"
#include "widgets/StreamStateView.h"
#include "widgets/StyledLabel.h"
#include "widgets/TapArea.h"
#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Colour of a row with no action, and of a disabled row's label through its Disabled palette role.
const QColor kGreyed = QColor::fromRgba(0xFFB4B8CF);

// A row of the item menu: an icon and a label. A greyed row does nothing
// but still takes the tap, so that the menu stays open. A disabled row (its
// request is on its way) is greyed and takes no tap.
TapArea *menuRow(Glyph glyph, const QString &text, std::function<void()> onTap)
{
    // An empty onTap (as the Share row passes) picks the greyed colour; the test must come before
    // onTap is moved into the TapArea.
    const QColor color = onTap ? WidgetStyle::primary() : kGreyed;
    auto *row = new TapArea(std::move(onTap));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 8, 18, 8);
    layout->setSpacing(10);
    auto *icon = new QLabel;
    icon->setPixmap(GlyphIcon::pixmap(glyph, 20, color, 2.0));
    layout->addWidget(icon);
    QLabel *label = styledLabel(text, 14, QFont::Normal, color);
    // Setting the Disabled WindowText role greys the label when redraw disables the row, without
    // rebuilding the menu.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, kGreyed);
    label->setPalette(palette);
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

} // namespace

ProfileSavedView::ProfileSavedView(ProfilePageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_list(new RefreshList)
    , m_content(new StreamStateView)
{
    m_header = new SearchHeader(QStringLiteral("Saved"), &state->searchController);
    m_header->setOnBack([state] { state->backFromSaved(); });
    // The connection's context is the state, so it is dropped if the state is destroyed first.
    connect(m_header, &SearchHeader::searchEdited, state, [state](const QString &text) { state->textChange(text); });
    connect(m_header, &SearchHeader::searchToggled, state, &ProfilePageState::toggleSearch);
    m_list->setObjectName(QStringLiteral("savedList"));
    m_list->setAccessibleName(QStringLiteral("Saved"));
    m_list->setBody(m_content);
    // The pull passes an empty search text rather than the field's current text.
    m_list->setOnRefresh([state] { state->saveProfileBloc().fetchSaveProfileList(QString()); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 12);
    body->addWidget(m_list, 1);
    layout->addLayout(body, 1);
}

void ProfileSavedView::redraw()
{
    m_header->setSearchVisible(m_state->showSearch());
    // m_removeRow is a QPointer, so once the menu and its row are gone this branch is skipped;
    // disabling the row while isRemoving holds keeps it from taking a second tap.
    if (m_removeRow) {
        const bool removing = m_state->isRemoving();
        m_removeRow->setEnabled(!removing);
        m_removeRow->setCursor(removing ? Qt::BusyCursor : Qt::PointingHandCursor);
    }
}

void ProfileSavedView::showValue(const SaveProfileBloc::Value &value)
{
    // Any value other than loading ends the pull's spinner. A loading value that arrives during a
    // pull is dropped, so the old list stays in view under the spinner instead of being swapped
    // for a loading state.
    if (value.status() != Status::LOADING)
        m_list->endRefresh();
    else if (m_list->isRefreshing())
        return;
    // The retry closure captures the state pointer, not this, and fetches with an empty search
    // like the pull.
    ProfilePageState *state = m_state;
    m_content->show<ResponseProfileSaveList>(
        value, [this](const ResponseProfileSaveList &answer) { return build(answer); },
        [state] { state->saveProfileBloc().fetchSaveProfileList(QString()); });
}

void ProfileSavedView::closeMenu()
{
    if (m_menu)
        m_menu->dismiss();
}

void ProfileSavedView::openMenuFor(int index)
{
    // The index must fit both m_items and m_moreButtons, since the menu is anchored on that
    // entry's button.
    if (index < 0 || index >= int(m_items.size()) || index >= m_moreButtons.size())
        return;
    // Closing the previous menu first keeps at most one menu open.
    closeMenu();
    // Copied by value so the Remove closure keeps its item even after build replaces m_items.
    const response_save_profile::Data item = m_items.at(index);
    auto *entry = new QWidget;
    entry->setObjectName(QStringLiteral("savedItemMenu"));
    auto *rows = new QVBoxLayout(entry);
    rows->setContentsMargins(0, 6, 0, 6);
    rows->setSpacing(0);
    ProfilePageState *state = m_state;
    TapArea *remove = menuRow(Glyph::Delete, QStringLiteral("Remove"), [state, item] { state->deleteSaveData(item); });
    remove->setObjectName(QStringLiteral("removeEntry"));
    // Remembered so redraw can enable or disable Remove as the removal starts and ends.
    m_removeRow = remove;
    // No action: the row is greyed but still takes the tap, so the menu stays open.
    TapArea *share = menuRow(Glyph::Share, QStringLiteral("Share"), {});
    share->setObjectName(QStringLiteral("shareEntry"));
    rows->addWidget(remove);
    rows->addWidget(share);
    PopupMenu::Style style;
    style.gap = 4;
    style.notched = false;
    style.padding = 0;
    // m_menu is a QPointer and reads null once the popup is destroyed, which closeMenu relies on.
    m_menu = PopupMenu::open(m_moreButtons.at(index), {new PopupMenuWidget(entry)}, style);
    // Runs at once so a menu opened while a removal is on its way shows Remove already disabled.
    redraw();
}

QWidget *ProfileSavedView::build(const ResponseProfileSaveList &answer)
{
    // The open menu is anchored on a button of the rows being replaced, so it is closed before
    // they go.
    closeMenu();
    // A missing data list is treated as empty and gives the empty text below.
    m_items = answer.data.value_or(std::vector<response_save_profile::Data>{});
    // Cleared together with m_items so the i-th button matches the i-th item.
    m_moreButtons.clear();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("savedEntries"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 16, 16);
    column->setSpacing(0);
    if (m_items.empty()) {
        column->addSpacing(60);
        column->addWidget(emptyListText(emptyText()));
        column->addStretch(1);
        return list;
    }
    for (int i = 0; i < int(m_items.size()); ++i) {
        const response_save_profile::Data &item = m_items.at(i);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("savedEntry"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 14, 4, 14);
        layout->setSpacing(16);
        auto *picture = new ProfileAvatar(56);
        picture->setObjectName(QStringLiteral("savedPicture"));
        picture->setPhoto(item.photo.value_or(QString()));
        layout->addWidget(picture, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(6);
        QLabel *title = styledLabel(item.title.value_or(QString()), 16, QFont::Bold, QColor::fromRgba(0xFF2E3352), true);
        title->setObjectName(QStringLiteral("savedTitle"));
        texts->addWidget(title);
        // The description is cut after five lines.
        auto *description = new MaxLinesLabel(item.description.value_or(QString()), 5);
        description->setObjectName(QStringLiteral("savedDescription"));
        description->setFont(WidgetStyle::inter(14));
        texts->addWidget(description);
        layout->addLayout(texts, 1);
        auto *more = new IconButton(GlyphIcon::pixmap(Glyph::MoreHorizontal, 24, WidgetStyle::primary(), 2.0),
                                    QSize(28, 28));
        more->setObjectName(QStringLiteral("moreButton"));
        more->setAccessibleName(AccessibleWidgets::moreFor(item.title.value_or(QString())));
        // The button keeps only the index; openMenuFor looks the item up again and checks the
        // range.
        connect(more, &IconButton::clicked, this, [this, i] { openMenuFor(i); });
        m_moreButtons.append(more);
        layout->addWidget(more, 0, Qt::AlignTop);
        column->addWidget(row);
        column->addWidget(listDivider());
    }
    column->addStretch(1);
    return list;
}
