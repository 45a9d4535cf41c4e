/*
 * Holds the items of one GIPHY request as they arrive, page by page. The constructor takes the
 * first page, and load() decides whether a further page is needed. fetchNext() appends that page
 * and reports the outcome through itemsLoaded() or loadFailed(). Items are only ever appended, so
 * an index keeps its item once loaded, and m_loading lets one fetch run at a time.
 */
#include "model/giphy/GiphyCollection.h"

#include "networking/GiphyClient.h"

#include <QPointer>

namespace giphy {

GiphyCollection::GiphyCollection(std::shared_ptr<GiphyClient> client, GiphyRequest request, GiphyPage firstPage)
    : m_client(std::move(client))
    , m_request(std::move(request))
    , m_items(std::move(firstPage.data))
{
    // Without a reported count, the first page's own length becomes the page size; for example, 25
    // items and no count give 25.
    m_pageSize = int(firstPage.count.value_or(qint64(m_items.size())));
    if (firstPage.totalCount)
        m_total = int(std::max<qint64>(0, *firstPage.totalCount));
    // A service that reports more than it can give stops at the first empty page.
    if (m_pageSize <= 0)
        m_total = loadedCount();
}

const GiphyObject *GiphyCollection::itemAt(int index) const
{
    if (index < 0 || index >= loadedCount())
        return nullptr;
    return &m_items[std::size_t(index)];
}

void GiphyCollection::load(int index)
{
    // Any index below loadedCount() is already there, so only an index past the end starts a
    // fetch, and a call made while a fetch runs is dropped.
    if (index < loadedCount() || m_loading || !m_client || m_client->isClosed())
        return;
    if (m_total && index >= *m_total)
        return;
    fetchNext();
}

QCoro::Task<> GiphyCollection::fetchNext()
{
    QPointer<GiphyCollection> self(this);
    std::shared_ptr<GiphyClient> client = m_client;
    m_loading = true;
    m_failed = false;
    GiphyPage page;
    QString error;
    try {
        // The offset is loadedCount(), so the next page starts right after the last item; the
        // local copy of the client keeps it alive for the whole await.
        page = co_await client->fetchPage(m_request, loadedCount(), m_pageSize);
    } catch (const GiphyError &failure) {
        error = failure.text();
    }
    // The collection may be destroyed during the await; the QPointer is then null and no member is
    // touched.
    if (!self)
        co_return;
    m_loading = false;
    if (!error.isEmpty()) {
        m_failed = true;
        emit loadFailed(error);
        co_return;
    }
    // An empty page fixes the total at what is loaded, so later load() calls stop even when the
    // service reported a higher total.
    if (page.data.empty()) {
        m_total = loadedCount();
    } else {
        for (GiphyObject &item : page.data)
            m_items.push_back(std::move(item));
        // The total never drops below what is loaded; for example, 60 loaded and a reported 50
        // give 60.
        if (page.totalCount)
            m_total = int(std::max<qint64>(loadedCount(), *page.totalCount));
    }
    emit itemsLoaded();
}

} // namespace giphy
