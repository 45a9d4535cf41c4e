#pragma once

// What the content area knows: the selection as last drawn and its own copy
// of the feature flags (fetched once, through its own LoginRepository). It is
// the registered reading view (HomePage::updateList) until a live page
// registers, and takes no visible action on a reading.
//
// The page kind shown lives in the static `page`, shared by every home screen
// of the run: the side menu's section taps set it to the section's first
// page, and each drawing of the router sets it by the router table.

#include "model/response_bloc/Data.h"
#include "pages/PageRouter.h"
#include "pages/UpdateData.h"
#include "repository/LoginRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

class PageStackDesktopState : public QObject, public UpdateData
{
    Q_OBJECT
public:
    // Registers on the live page's SetIndex (no effect), then on
    // HomePage::updateList, then starts fetching the flags (not awaited).
    explicit PageStackDesktopState(QObject *parent = nullptr);
    ~PageStackDesktopState() override;

    static std::optional<PageKind> page();
    static void setPage(std::optional<PageKind> kind);

    int index() const { return m_index; }
    const QString &subMenuTitle() const { return m_subMenuTitle; }
    const response_bloc::Data &flags() const { return m_flags; }
    bool flagsLoaded() const { return m_flagsLoaded; }

    QCoro::Task<void> getBlocData();

    // One drawing: takes the selection from the model, sets `page` by the
    // router table (kept when the title is not an entry of the section) and
    // gives the page to show (Empty while `page` is absent).
    PageKind build(const AppModel &model);

    void onupdateDeviceData(const QString &heartRate) override;
    int readingsSeen() const { return m_readingsSeen; }

signals:
    void changed();

private:
    int m_index = 0;
    QString m_subMenuTitle;
    LoginRepository m_repository;
    response_bloc::Data m_flags;
    bool m_flagsLoaded = false;
    int m_readingsSeen = 0;
};
