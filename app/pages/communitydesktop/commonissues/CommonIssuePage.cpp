/*
 * Draws the common-issues page and routes its events to CommonIssuePageState. Each tab owns a
 * RefreshList wrapping a StreamStateView, stacked so that the tab bar's index picks the visible
 * one. listenToBloc subscribes both views to the state's current bloc, and runs again on
 * blocReplaced after every tab change. redraw keeps the search field, the tab index and the
 * dialog's busy mark in line with the state. Taps on entries go to showDialogFunc, and the state's
 * detailRequested opens the dialog tracked by m_detail.
 */
#include "pages/communitydesktop/commonissues/CommonIssuePage.h"

#include "global/AdjustableScrollController.h"
#include "global/DateConversions.h"
#include "pages/communitydesktop/commonissues/CommonIssueDetailDialog.h"
#include "pages/communitydesktop/commonissues/CommonIssuePageState.h"
#include "widgets/AlertDialogs.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/IconButton.h"
#include "widgets/ListParts.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/Navigator.h"
#include "widgets/ParagraphLabel.h"
#include "widgets/RefreshList.h"
#include "widgets/SearchHeader.h"
#include "widgets/StreamStateView.h"
#include "widgets/StyledLabel.h"
#include "widgets/TapArea.h"
#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

QString CommonIssuePage::noticeText()
{
    return QStringLiteral(
        "The content of the Common Issues section is curated by a healthcare professional. It is nevertheless "
        "provided for informational purposes only and is not intended as medical advice, or as a substitute for "
        "the medical advice of a physician. You are highly encouraged to contact your GP before considering any "
        "medical intervention or drastic lifestyle change.");
}

QString CommonIssuePage::createdText(const QString &serverTime)
{
    // Any std::exception from the conversion, such as one for an unreadable time, leaves the label
    // empty.
    try {
        return setDateTimeUtcToLocal(serverTime, QStringLiteral("HH:mm d MMM yyyy"));
    } catch (const std::exception &) {
        return {};
    }
}

CommonIssuePage::CommonIssuePage(QWidget *parent)
    : QWidget(parent)
    , m_state(new CommonIssuePageState(this))
    , m_header(new SearchHeader(QStringLiteral("Common Issues"), &m_state->searchController))
    , m_tabs(underlinedTabBar({QStringLiteral("Latest"), QStringLiteral("Top")}))
    , m_stack(new QStackedWidget)
    , m_topScroll(new AdjustableScrollController(this))
{
    setObjectName(QStringLiteral("CommonIssuePage"));
    setAccessibleName(QStringLiteral("Common issues"));

    // Each edit searches the list of the tab shown now, through the state.
    connect(m_header, &SearchHeader::searchEdited, m_state, &CommonIssuePageState::textChange);
    connect(m_header, &SearchHeader::searchToggled, m_state, &CommonIssuePageState::toggleSearch);

    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("noticeFrame"));
    frame->setStyleSheet(QStringLiteral(
        "#noticeFrame { border: 1px solid #C9CDE3; border-radius: 8px; background: #F7F8FC; }"));
    m_notice = new ParagraphLabel(noticeText(), WidgetStyle::inter(13), QColor::fromRgba(0xFF4A4F6A));
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(16, 12, 16, 12);
    frameLayout->addWidget(m_notice);

    m_tabs->setObjectName(QStringLiteral("issueTabs"));
    // setSelectedTab replaces the bloc, so it runs only on a real change. When redraw sets the
    // index from the state, the signal comes back with the same index and no second bloc is made.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_stack->setCurrentIndex(index);
        if (index != m_state->selectedTab())
            m_state->setSelectedTab(index);
    });
    auto *tabRow = new QHBoxLayout;
    tabRow->addStretch(1);
    tabRow->addWidget(m_tabs);

    // Index 0 is "Latest" and 1 is "Top", here, in m_subscriptions and in the state.
    // Pull-to-refresh fetches the tab's list with the empty search.
    for (int tab = 0; tab < 2; ++tab) {
        m_lists[tab] = new RefreshList;
        m_lists[tab]->setObjectName(tab == 0 ? QStringLiteral("latestList") : QStringLiteral("topList"));
        m_lists[tab]->setAccessibleName(tab == 0 ? QStringLiteral("Latest issues") : QStringLiteral("Top issues"));
        m_contents[tab] = new StreamStateView;
        m_lists[tab]->setBody(m_contents[tab]);
        m_lists[tab]->setOnRefresh([this, tab] { m_state->refetch(tab); });
        m_stack->addWidget(m_lists[tab]);
    }
    // Only the "Top" list gets the adjustable scrolling.
    m_topScroll->attach(m_lists[1]);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 12);
    body->setSpacing(14);
    body->addWidget(frame);
    body->addLayout(tabRow);
    body->addWidget(m_stack, 1);
    layout->addLayout(body, 1);

    connect(m_state, &CommonIssuePageState::changed, this, &CommonIssuePage::redraw);
    connect(m_state, &CommonIssuePageState::blocReplaced, this, &CommonIssuePage::listenToBloc);
    connect(m_state, &CommonIssuePageState::detailRequested, this, &CommonIssuePage::openDetail);
    connect(m_state, &CommonIssuePageState::detailCloseRequested, this, [this] {
        // m_detail is a QPointer, so a dialog that has already closed is skipped.
        if (m_detail)
            m_detail->dismiss();
    });
    connect(m_state, &CommonIssuePageState::alertRequested, this, [this](const QString &message) {
        // The alert's button pops the "dialog" root route.
        showAlertDialog(this, message, [] { Navigator::popRoot(QStringLiteral("dialog")); });
    });
    // The first bloc is listened to before the first redraw; later blocs arrive through
    // blocReplaced.
    listenToBloc();
    redraw();
}

QList<QWidget *> CommonIssuePage::entries(int tab) const
{
    // current() is null while the view shows nothing, and then there are no entries.
    QWidget *current = m_contents[tab]->current();
    return current ? current->findChildren<QWidget *>(QStringLiteral("issueEntry")) : QList<QWidget *>();
}

CommonIssueDetailDialog *CommonIssuePage::detailDialog() const
{
    return m_detail;
}

QLineEdit *CommonIssuePage::searchField() const
{
    return m_header->searchField();
}

void CommonIssuePage::redraw()
{
    m_header->setSearchVisible(m_state->showSearch());
    // The index is set only when it differs, so currentChanged fires only on a real change.
    if (m_tabs->currentIndex() != m_state->selectedTab())
        m_tabs->setCurrentIndex(m_state->selectedTab());
    if (m_detail)
        m_detail->saveMark()->setBusy(m_state->isBusy(CommonIssuePageState::markRequest));
}

void CommonIssuePage::listenToBloc()
{
    // The old subscriptions are cancelled first, so the replaced bloc's streams no longer reach
    // the views.
    for (StreamSubscription &subscription : m_subscriptions)
        subscription.cancel();
    // A new bloc has no value yet on either stream: nothing shows until it publishes.
    for (int tab = 0; tab < 2; ++tab) {
        // Only the tab not selected is emptied. Switching to "Top", for example, empties "Latest",
        // while "Top" keeps what it showed until the new bloc publishes.
        if (m_contents[tab]->shown() != StreamStateView::Shown::Nothing && tab != m_state->selectedTab())
            m_contents[tab]->showNothing();
    }
    CommonIssueBloc &bloc = m_state->commonIssueBloc();
    // The list stream feeds tab 0 and the top-list stream feeds tab 1.
    m_subscriptions[0] = bloc.commonIssueListStream().listen(
        this, [this](const CommonIssueBloc::Value &value) { showValue(0, value); });
    m_subscriptions[1] = bloc.commonIssueTopListStream().listen(
        this, [this](const CommonIssueBloc::Value &value) { showValue(1, value); });
}

void CommonIssuePage::showValue(int tab, const CommonIssueBloc::Value &value)
{
    // Any value other than loading ends a pull-to-refresh. A loading value that arrives during a
    // refresh is dropped, so the list stays in place under the refresh indicator instead of
    // turning into a loading view.
    if (value.status() != Status::LOADING)
        m_lists[tab]->endRefresh();
    else if (m_lists[tab]->isRefreshing())
        return;
    // The view builds entries for data and offers a retry that refetches this tab with the empty
    // search.
    m_contents[tab]->show<CommonIssueResponse>(
        value, [this, tab](const CommonIssueResponse &answer) { return build(tab, answer); },
        [this, tab] { m_state->refetch(tab); });
}

QWidget *CommonIssuePage::build(int tab, const CommonIssueResponse &answer)
{
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 16, 16);
    column->setSpacing(0);
    // A response without a list draws no entries, only the closing stretch.
    for (const Listcommonissues &item : answer.listcommonissues.value_or(std::vector<Listcommonissues>{})) {
        CommonIssuePageState *state = m_state;
        // The item is captured by value, so each entry keeps its own copy. The dialog opens only
        // after showDialogFunc has recorded the view.
        auto *entry = new TapArea([state, item] { state->showDialogFunc(item); });
        entry->setObjectName(QStringLiteral("issueEntry"));
        auto *layout = new QVBoxLayout(entry);
        layout->setContentsMargins(4, 14, 4, 12);
        layout->setSpacing(6);
        QLabel *title = styledLabel(item.commonissuestitle.value_or(QString()), 17, QFont::Bold,
                                    QColor::fromRgba(0xFF2E3352), true);
        title->setObjectName(QStringLiteral("issueTitle"));
        title->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(title);
        auto *description = new MaxLinesLabel(item.commonissuesdescription.value_or(QString()), 3);
        description->setObjectName(QStringLiteral("issueDescription"));
        description->setFont(WidgetStyle::inter(14));
        // Descriptions can be selected only on "Top".
        description->setSelectable(tab == 1);
        layout->addWidget(description);
        // "See more" does the same as a tap on the entry, and shows only on "Latest".
        if (tab == 0) {
            auto *more = new TapArea([state, item] { state->showDialogFunc(item); });
            more->setObjectName(QStringLiteral("seeMore"));
            auto *moreLayout = new QHBoxLayout(more);
            moreLayout->setContentsMargins(0, 0, 0, 0);
            moreLayout->addWidget(styledLabel(QStringLiteral("See more"), 13, QFont::DemiBold));
            layout->addWidget(more, 0, Qt::AlignLeft);
        }
        auto *footer = new QHBoxLayout;
        QLabel *created = styledLabel(createdText(item.created_date.value_or(QString())), 13, QFont::Normal,
                                      QColor::fromRgba(0xFF8A8FB3));
        created->setObjectName(QStringLiteral("issueCreated"));
        footer->addWidget(created);
        footer->addStretch(1);
        // A missing count shows as "0 Views".
        QLabel *views = styledLabel(QString::number(item.viewCount.value_or(0)) + QStringLiteral(" Views"), 13,
                                    QFont::Normal, QColor::fromRgba(0xFF8A8FB3));
        views->setObjectName(QStringLiteral("issueViews"));
        footer->addWidget(views);
        layout->addLayout(footer);
        column->addWidget(entry);
        // A divider follows every entry, the last one included.
        column->addWidget(listDivider());
    }
    column->addStretch(1);
    return list;
}

void CommonIssuePage::openDetail(const Listcommonissues &item)
{
    CommonIssuePageState *state = m_state;
    // The mark's two callbacks save or remove this item through the state. Their results come back
    // as refetches, alerts and detailCloseRequested.
    auto *dialog = new CommonIssueDetailDialog(
        item, [state, item] { state->onSaveClick(item); }, [state, item] { state->deleteSaveData(item); });
    // Kept in a QPointer, so redraw and the close request reach only a dialog that still exists.
    m_detail = dialog;
    // The side menu beside the page stays as it is.
    dialog->openOverArea(this);
}
