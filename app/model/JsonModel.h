#pragma once

// The small toolkit under every JSON model. Answer records keep one optional
// field per key; a value of the wrong JSON kind fails the decoding of the whole
// answer with JsonTypeError. Request records write every key in a fixed order,
// unset fields as null, so they are built on nlohmann::ordered_json.

#include <nlohmann/json.hpp>

#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

class JsonTypeError : public std::runtime_error
{
public:
    JsonTypeError(const std::string &key, const std::string &expected, const Json &found);
};

namespace JsonModel {

// The object an answer is decoded from; anything else is a type error.
const Json &requireObject(const Json &value, const char *what);

// A JSON integer within the signed 64-bit range; any other value (a real, a
// larger integer) is a type error.
std::optional<qint64> readInt(const Json &object, const char *key);
std::optional<double> readDouble(const Json &object, const char *key); // any JSON number
// A JSON string as it came, direction controls and all: a text sent back
// (a post edited, a topic asked for by its name) holds what its writer wrote.
// Where it is shown beside the program's own text, it is kept to itself
// there (isolatedText, withStrayDirectionControlsNeutralised).
std::optional<QString> readString(const Json &object, const char *key);
std::optional<bool> readBool(const Json &object, const char *key);
// Any JSON value, kept as it came; absent or null leaves it empty.
std::optional<Json> readAny(const Json &object, const char *key);
// A key that may only ever be null (or absent).
void readNullOnly(const Json &object, const char *key);

template <typename T>
std::optional<T> readObject(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_object())
        throw JsonTypeError(key, "object", *it);
    return T::fromJson(*it);
}

// One element of the list under `key`, which must be an object.
template <typename T>
T readElement(const Json &element, const char *key)
{
    if (!element.is_object())
        throw JsonTypeError(key, "array of objects", element);
    return T::fromJson(element);
}

template <typename T>
std::optional<std::vector<T>> readList(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_array())
        throw JsonTypeError(key, "array", *it);
    std::vector<T> list;
    list.reserve(it->size());
    for (const Json &element : *it)
        list.push_back(readElement<T>(element, key));
    return list;
}

Json write(const std::optional<qint64> &value);
Json write(const std::optional<double> &value);
Json write(const std::optional<QString> &value);
Json write(const std::optional<bool> &value);
Json write(const std::optional<Json> &value);

template <typename T>
Json writeList(const std::vector<T> &list)
{
    Json array = Json::array();
    for (const T &element : list)
        array.push_back(element.toJson());
    return array;
}

QString toQString(const Json &value);      // the JSON text of a value
std::string toStdString(const QString &text);

} // namespace JsonModel
