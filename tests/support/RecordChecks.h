#pragma once

// Small checks of records and recorded requests, shared by the repository and
// page tests.

#include "FakeHttpServer.h"

#include "model/JsonModel.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>

// A repository operation's answer, written back as JSON.
template <typename Answer>
QCoro::Task<Json> asJson(QCoro::Task<Answer> task)
{
    const Answer answer = co_await std::move(task);
    co_return answer.toJson();
}

// Decodes an answer body and writes it back (or throws what decoding threw).
using Decoder = std::function<Json(const Json &)>;
template <typename Answer>
Decoder decoder()
{
    return [](const Json &json) { return Answer::fromJson(json).toJson(); };
}
// The decoded-and-written text of a body, or "error" when decoding failed.
QString decodedText(const Decoder &decode, const QString &body);

// The keys of a JSON object, in order.
QStringList keysOf(const FakeJson &object);
// A decoded query value of a recorded request ("<none>" when absent).
QString queryParam(const RecordedRequest &request, const std::string &name);
// How many different bodies the requests to a path carry, from its `from`th
// request on: the presses that sent them, where every press sends a body of
// its own (Qt may send one request twice over a connection the server had
// closed, with the same body).
std::size_t distinctBodies(const FakeHttpServer &server, const std::string &path, std::size_t from = 0);
