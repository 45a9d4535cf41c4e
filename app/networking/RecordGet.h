#pragma once

// ApiBaseHelper::get() with the answer built into a record (by the record's
// fromJson) where it is decoded. Every operation of ApiBaseHelper decodes an
// answer of 64 KiB or more on a pool thread of its own (OffThread) and
// resumes on a later turn of the event loop; getRecord also builds the record
// and frees the decoded JSON there, so that a long list costs the UI thread
// nothing but its arrival.
//
//     ResponseChat answer = co_await getRecord(*client, path, &ResponseChat::fromJson);

#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// ApiBaseHelper::get(), handing the decoded answer to `use`, which runs on the
// thread that decoded it.
QCoro::Task<> getJsonInto(ApiBaseHelper &client, QString url, std::function<void(Json)> use);

template <typename Record>
QCoro::Task<Record> getRecord(ApiBaseHelper &client, QString url, Record (*build)(const Json &))
{
    std::optional<Record> record;
    std::function<void(Json)> keep = [&record, build](Json json) { record.emplace(build(json)); };
    co_await getJsonInto(client, std::move(url), std::move(keep));
    co_return std::move(*record);
}
