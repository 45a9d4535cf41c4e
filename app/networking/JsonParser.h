#pragma once

// Parses JSON text (UTF-8) into a Json value, as Json::parse does: the same
// values in the same key order (a repeated key keeps its first place and its
// last value), and the same parse errors. It builds every object and array
// once from its finished members, where Json::parse grows an ordered object
// member by member and copies the members parsed so far (with all they hold)
// each time the object's storage grows: a list of 10,000 records in an answer
// was copied whole when the key after it came.
//
// Given a JsonListSink, the elements of the list under the sink's key in the
// top-level object go to the sink as they are parsed instead of into the
// value (which keeps an empty list there), unless the sink leaves them.

#include "model/JsonModel.h"

#include <QByteArrayView>

class JsonListSink;

class JsonParser
{
public:
    JsonParser() = delete;

    static Json parse(QByteArrayView text, JsonListSink *sink = nullptr);
};
