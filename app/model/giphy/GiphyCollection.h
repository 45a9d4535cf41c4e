#pragma once

// The result of one GIPHY request as the picker's grid reads it: the total
// number of items the service reports, the items loaded so far (in order,
// from index 0) and a load of the page that holds a further index, fetched
// once however many cells ask for it.

#include "model/giphy/GiphyObject.h"
#include "model/giphy/GiphyPage.h"
#include "model/giphy/GiphyRequest.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class GiphyClient;

namespace giphy {

class GiphyCollection : public QObject
{
    Q_OBJECT
public:
    // `client` fetches the later pages; without one only the first page is there.
    GiphyCollection(std::shared_ptr<GiphyClient> client, GiphyRequest request, GiphyPage firstPage);

    const GiphyRequest &request() const { return m_request; }
    // The number of items the service reports; empty while it has reported none.
    std::optional<int> totalCount() const { return m_total; }
    int loadedCount() const { return int(m_items.size()); }
    // How many items the grid may show: the total when known, else what is loaded.
    int availableCount() const { return m_total ? *m_total : loadedCount(); }
    // The item at an index when it is loaded, else null.
    const GiphyObject *itemAt(int index) const;
    // The size of the later pages: what the service gave for the first one.
    int pageSize() const { return m_pageSize; }
    bool isLoading() const { return m_loading; }
    bool hasFailed() const { return m_failed; }

    // Loads the page holding `index` unless it is loaded, being loaded, or
    // beyond the total; itemsLoaded() or loadFailed() tells the outcome.
    void load(int index);

signals:
    void itemsLoaded();
    void loadFailed(const QString &error);

private:
    QCoro::Task<> fetchNext();

    std::shared_ptr<GiphyClient> m_client;
    GiphyRequest m_request;
    std::vector<GiphyObject> m_items;
    std::optional<int> m_total;
    int m_pageSize = 0;
    bool m_loading = false;
    bool m_failed = false;
};

} // namespace giphy
