#pragma once

// The common-issues page: the heading "Common Issues" with the search field
// and icon, the curated-content notice, the tabs "Latest" and "Top", and the
// list of the tab shown from the page's bloc. An entry shows the title, the
// description cut to three lines ("See more" on "Latest"; selectable text on
// "Top", whose list scrolls in larger steps), the creation time and the view
// count; a tap opens the issue's detail dialog once its view has been
// recorded. The dialog dims the page, not the side menu beside it.

#include "bloc/CommonIssueBloc.h"
#include "bloc/StreamSubscription.h"

#include <QPointer>
#include <QWidget>

class AdjustableScrollController;
class CommonIssueDetailDialog;
class CommonIssuePageState;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class RefreshList;
class SearchHeader;
class StreamStateView;

class CommonIssuePage : public QWidget
{
    Q_OBJECT
public:
    explicit CommonIssuePage(QWidget *parent = nullptr);

    CommonIssuePageState *state() const { return m_state; }

    static QString noticeText();
    // "14:05 3 Mar 2023" for a server time; empty when it cannot be read.
    static QString createdText(const QString &serverTime);

    SearchHeader *header() const { return m_header; }
    QLabel *notice() const { return m_notice; }
    QLineEdit *searchField() const;
    QTabBar *tabs() const { return m_tabs; }
    RefreshList *list(int tab) const { return m_lists[tab]; }
    // The scrolling of the "Top" list.
    AdjustableScrollController *topScroll() const { return m_topScroll; }
    StreamStateView *content(int tab) const { return m_contents[tab]; }
    // The entries of a tab as drawn.
    QList<QWidget *> entries(int tab) const;
    CommonIssueDetailDialog *detailDialog() const;

private:
    void listenToBloc();
    void showValue(int tab, const CommonIssueBloc::Value &value);
    QWidget *build(int tab, const CommonIssueResponse &answer);
    void openDetail(const Listcommonissues &item);
    void redraw();

    CommonIssuePageState *m_state;
    SearchHeader *m_header;
    QLabel *m_notice;
    QTabBar *m_tabs;
    QStackedWidget *m_stack;
    RefreshList *m_lists[2];
    StreamStateView *m_contents[2];
    AdjustableScrollController *m_topScroll;
    StreamSubscription m_subscriptions[2];
    QPointer<CommonIssueDetailDialog> m_detail;
};
