#pragma once

// ApiBaseHelper::get() with the answer built into a record (by the record's
// fromJson) where it is decoded. Every operation of ApiBaseHelper decodes an
// answer of 64 KiB or more on a pool thread of its own (OffThread) and
// resumes on a later turn of the event loop; getRecord also builds the record
// and frees the decoded JSON there, so that a long list costs the UI thread
// nothing but its arrival.
//
//     ResponseChat answer = co_await getRecord(*client, path, &ResponseChat::fromJson);
//
// A record whose list may be long names the list's key and field: each
// element is then converted as soon as it is parsed, and the whole list never
// stands as Json (10,000 chat messages held some 8 MB of fresh memory as Json,
// and most of their decoding time was spent touching it):
//
//     co_await getRecord(*client, path, &ResponseChat::fromJson, "chatHistoryList",
//                        &ResponseChat::chatHistoryList);
//
// The record is the same either way, and so is any error.

#include "networking/ApiBaseHelper.h"
#include "networking/JsonListSink.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// ApiBaseHelper::get(), handing the decoded answer to `use`, which runs on the
// thread that decoded it; the sink, when given, takes its list's elements.
QCoro::Task<> getJsonInto(ApiBaseHelper &client, QString url, std::function<void(Json)> use,
                          JsonListSink *sink = nullptr);

template <typename Record>
QCoro::Task<Record> getRecord(ApiBaseHelper &client, QString url, Record (*build)(const Json &))
{
    std::optional<Record> record;
    std::function<void(Json)> keep = [&record, build](Json json) { record.emplace(build(json)); };
    co_await getJsonInto(client, std::move(url), std::move(keep));
    co_return std::move(*record);
}

// The elements of a record's list, each converted as JsonModel::readList
// does. An element that fails to convert is left in the parsed value, so
// that the record's own fromJson meets it and fails as it would have.
template <typename Element>
class ListCollector : public JsonListSink
{
public:
    using JsonListSink::JsonListSink;

    void restart() override
    {
        m_elements.clear();
        m_streamed = false;
        m_complete = true;
    }
    void begin() override { m_streamed = true; }
    bool take(Json &element) override
    {
        try {
            m_elements.push_back(JsonModel::readElement<Element>(element, key().c_str()));
            return true;
        } catch (...) {
            m_complete = false;
            return false;
        }
    }

    // Whether the list under the key was taken whole: then the record's field
    // is the taken list (the parsed value holds an empty one in its place).
    bool holdsTheList() const { return m_streamed && m_complete; }
    std::vector<Element> takeElements() { return std::move(m_elements); }

private:
    std::vector<Element> m_elements;
    bool m_streamed = false;
    bool m_complete = true;
};

template <typename Record, typename Element>
QCoro::Task<Record> getRecord(ApiBaseHelper &client, QString url, Record (*build)(const Json &), std::string listKey,
                              std::optional<std::vector<Element>> Record::*list)
{
    std::optional<Record> record;
    ListCollector<Element> collector(std::move(listKey));
    std::function<void(Json)> keep = [&record, &collector, build, list](Json json) {
        Record built = build(json);
        if (collector.holdsTheList())
            built.*list = collector.takeElements();
        record.emplace(std::move(built));
    };
    co_await getJsonInto(client, std::move(url), std::move(keep), &collector);
    co_return std::move(*record);
}
