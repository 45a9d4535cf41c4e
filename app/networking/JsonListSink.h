#pragma once

// Takes the elements of one list of an answer while the answer is parsed, so
// that a long list never stands whole as Json: the list under `key` in the
// answer's top-level object hands each finished element to take(), which
// converts it and lets the parser free it before the next one is built.
// JsonParser::parse(text, sink) calls it; getRecord uses one for a record's
// list field.

#include "model/JsonModel.h"

#include <string>
#include <utility>

class JsonListSink
{
public:
    explicit JsonListSink(std::string key)
        : m_key(std::move(key))
    {
    }
    virtual ~JsonListSink() = default;
    JsonListSink(const JsonListSink &) = delete;
    JsonListSink &operator=(const JsonListSink &) = delete;

    const std::string &key() const { return m_key; }

    // The key came (again) in the top-level object: a repeated key keeps its
    // last value, so whatever an earlier list under it gave is void.
    virtual void restart() = 0;
    // The key's value is a list, whose elements come to take() in order.
    virtual void begin() = 0;
    // One element of the list. False leaves it, and every later element, in
    // the parsed value, where the record's own decoding then meets it.
    virtual bool take(Json &element) = 0;

private:
    std::string m_key;
};
