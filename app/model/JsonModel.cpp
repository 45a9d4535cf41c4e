/*
 * Reads typed values out of JSON objects and writes optional values back. Every reader goes
 * through one lookup in which an absent key and a null value both give an empty optional. A
 * present value of the wrong kind throws JsonTypeError, whose message names the kind found, the
 * kind expected and the key. The write overloads go the other way: an empty optional becomes null,
 * so the key is still written.
 */
#include "model/JsonModel.h"

#include <limits>

namespace {
const char *kindName(const Json &value)
{
    return value.type_name();
}
} // namespace

// E.g. key "age", expected "int", found a string: "type 'string' is not a subtype of type 'int'
// for key 'age'".
JsonTypeError::JsonTypeError(const std::string &key, const std::string &expected, const Json &found)
    : std::runtime_error("type '" + std::string(kindName(found)) + "' is not a subtype of type '" + expected
                         + "' for key '" + key + "'")
{
}

namespace JsonModel {

const Json &requireObject(const Json &value, const char *what)
{
    if (!value.is_object())
        throw JsonTypeError(what, "object", value);
    return value;
}

namespace {
const Json *lookup(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}
} // namespace

std::optional<qint64> readInt(const Json &object, const char *key)
{
    const Json *value = lookup(object, key);
    if (!value)
        return std::nullopt;
    // An integer above the signed 64-bit range is kept as unsigned by the
    // parser; read as qint64 it would wrap to a negative number.
    if (!value->is_number_integer()
        || (value->is_number_unsigned() && value->get<quint64>() > quint64(std::numeric_limits<qint64>::max())))
        throw JsonTypeError(key, "int", *value);
    return value->get<qint64>();
}

std::optional<double> readDouble(const Json &object, const char *key)
{
    const Json *value = lookup(object, key);
    if (!value)
        return std::nullopt;
    // Integers pass here too: 3 is read as 3.0.
    if (!value->is_number())
        throw JsonTypeError(key, "num", *value);
    return value->get<double>();
}

std::optional<QString> readString(const Json &object, const char *key)
{
    const Json *value = lookup(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw JsonTypeError(key, "String", *value);
    return QString::fromStdString(value->get<std::string>());
}

std::optional<bool> readBool(const Json &object, const char *key)
{
    const Json *value = lookup(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        throw JsonTypeError(key, "bool", *value);
    return value->get<bool>();
}

std::optional<Json> readAny(const Json &object, const char *key)
{
    const Json *value = lookup(object, key);
    if (!value)
        return std::nullopt;
    return *value;
}

void readNullOnly(const Json &object, const char *key)
{
    // Absent or null returns quietly; any other value, even false or 0, throws.
    if (const Json *value = lookup(object, key))
        throw JsonTypeError(key, "Null", *value);
}

Json write(const std::optional<qint64> &value) { return value ? Json(*value) : Json(nullptr); }
Json write(const std::optional<double> &value) { return value ? Json(*value) : Json(nullptr); }
Json write(const std::optional<QString> &value) { return value ? Json(value->toStdString()) : Json(nullptr); }
Json write(const std::optional<bool> &value) { return value ? Json(*value) : Json(nullptr); }
Json write(const std::optional<Json> &value) { return value ? *value : Json(nullptr); }

// The compact JSON text, with object keys in the order they were inserted.
QString toQString(const Json &value) { return QString::fromStdString(value.dump()); }
std::string toStdString(const QString &text) { return text.toStdString(); }

} // namespace JsonModel
