#pragma once

// What the common-issues page knows and does, without a widget: the bloc
// whose two streams the "Latest" and "Top" tabs show (a new one on every tab
// change), the search, and the three actions on an issue: opening it (a view
// is recorded first, in the viewer's name), saving it into the saved list
// and removing it from there. A save or removal fetches the list of the tab
// that is shown again.
//
// One view and one save or removal at a time: a tap while the earlier
// request of its kind is on its way does nothing (isBusy tells the page to
// draw its control as busy).

#include "bloc/CommonIssueBloc.h"
#include "bloc/RequestGate.h"
#include "networking/RequestFailure.h"
#include "repository/LoginRepository.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

class CommonIssuePageState : public QObject
{
    Q_OBJECT
public:
    // Creates the bloc for "Latest", which fetches that list.
    explicit CommonIssuePageState(QObject *parent = nullptr);
    // Closes the streams of the bloc held now.
    ~CommonIssuePageState() override;

    CommonIssueBloc &commonIssueBloc() { return *m_commonIssueBloc; }
    CommonIssueRepository &commonIssueRepository() { return *m_commonIssueRepository; }
    // Created at first use, over a new ApiBaseHelper.
    LoginRepository &loginRepository();

    // 0 "Latest", 1 "Top".
    int selectedTab() const { return m_selectedTab; }
    // A tab change: a new bloc for the tab, fetching the whole list.
    void setSelectedTab(int index);
    // The list fetch of a tab with the empty search (pull-to-refresh, retry).
    void refetch(int tab);

    TextEditingController searchController;
    bool showSearch() const { return m_showSearch; }
    // The search icon: shows or hides the field and empties it (no new fetch).
    void toggleSearch();
    // A change of the search field: searches the list of the tab shown.
    void textChange(const QString &text);

    // The kinds of request that go one at a time.
    static inline const QString viewRequest = QStringLiteral("view");
    static inline const QString markRequest = QStringLiteral("mark"); // saving or unsaving
    bool isBusy(const QString &request) const { return m_gate.isBusy(request); }

    // Opens an issue: records the view, then asks for the detail dialog.
    QCoro::Task<> showDialogFunc(Listcommonissues item);
    // The detail dialog's save mark.
    QCoro::Task<> onSaveClick(Listcommonissues item);
    QCoro::Task<> deleteSaveData(Listcommonissues item);

signals:
    void changed();
    // The tab's lists now come from a new bloc.
    void blocReplaced();
    // Open the detail dialog for the issue.
    void detailRequested(const Listcommonissues &item);
    // Close the detail dialog.
    void detailCloseRequested();
    // showAlertDialog with the message; its "OK" closes it.
    void alertRequested(const QString &message);

private:
    // The end of a save or unsave: done (no failure), failed, or maybe done.
    void marked(const RequestFailure *failure);

    std::unique_ptr<CommonIssueBloc> m_commonIssueBloc;
    std::unique_ptr<CommonIssueRepository> m_commonIssueRepository;
    std::unique_ptr<LoginRepository> m_loginRepository;
    int m_selectedTab = 0;
    bool m_showSearch = false;
    RequestGate m_gate;
};
