#pragma once

// The common-issues page: the heading "Common Issues" with the search field
// and icon, the curated-content notice, the tabs "Latest" and "Top", and the
// list of the tab shown from the page's bloc. An entry shows the title, the
// description cut to three lines ("See more" on "Latest"), the creation time
// and the view count; a tap opens the issue's detail dialog once its view
// has been recorded.

#include "bloc/CommonIssueBloc.h"
#include "bloc/StreamSubscription.h"

#include <QPointer>
#include <QWidget>

class CommonIssueDetailDialog;
class CommonIssuePageState;
class IconButton;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class RefreshList;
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

    QLabel *notice() const { return m_notice; }
    QLineEdit *searchField() const { return m_search; }
    IconButton *searchIcon() const { return m_searchIcon; }
    QTabBar *tabs() const { return m_tabs; }
    RefreshList *list(int tab) const { return m_lists[tab]; }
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
    QLabel *m_notice;
    QLineEdit *m_search;
    IconButton *m_searchIcon;
    QTabBar *m_tabs;
    QStackedWidget *m_stack;
    RefreshList *m_lists[2];
    StreamStateView *m_contents[2];
    StreamSubscription m_subscriptions[2];
    QPointer<CommonIssueDetailDialog> m_detail;
};
