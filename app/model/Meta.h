/*
 * Reads and writes the "meta" envelope, with the template arguments fixing at compile time which
 * keys exist and how search, filter and status are read. fromJson requires an object and reads
 * each key through JsonModel, and toJson writes the same keys back. The key-set flags gate
 * searchby and filter the same way in both directions. The three variable values are kept as Json
 * so that any kind fits one field type, and the statusText, searchText and filterText accessors
 * pull plain text back out of them.
 */
#pragma once

// The envelope that every back-end answer carries under "meta". Each model
// file names its own variant: the key set (A, B or C) and what "search",
// "filter" and "status" may hold.

#include "model/JsonModel.h"

enum class MetaKeySet { A, B, C };
enum class MetaFieldKind { Text, Any, NullOnly };

template <MetaKeySet Set, MetaFieldKind Search, MetaFieldKind Filter = MetaFieldKind::NullOnly,
          MetaFieldKind Status = MetaFieldKind::Text>
class Meta
{
public:
    std::optional<QString> message;
    std::optional<Json> status; // text, or any value where the model file says so
    std::optional<qint64> code;
    std::optional<qint64> total;
    std::optional<qint64> searchby; // key set B only
    std::optional<Json> search;
    std::optional<qint64> per_page;
    std::optional<qint64> current_page;
    std::optional<Json> filter; // key sets B and C only

    // Only key set B carries searchby; with sets A and C it is neither read nor written.
    static constexpr bool hasSearchBy = Set == MetaKeySet::B;
    // Sets B and C carry filter, so with set A the Filter argument has no effect at all.
    static constexpr bool hasFilter = Set != MetaKeySet::A;

    // These give text only when the stored value is a JSON string: with kind Any, a status holding
    // 1 yields nullopt, and one holding "ok" yields "ok".
    std::optional<QString> statusText() const { return textOf(status); }
    std::optional<QString> searchText() const { return textOf(search); }
    std::optional<QString> filterText() const { return textOf(filter); }

    static Meta fromJson(const Json &json)
    {
        JsonModel::requireObject(json, "meta");
        Meta meta;
        meta.message = JsonModel::readString(json, "message");
        meta.status = readKind(json, "status", Status);
        meta.code = JsonModel::readInt(json, "code");
        meta.total = JsonModel::readInt(json, "total");
        if constexpr (hasSearchBy)
            meta.searchby = JsonModel::readInt(json, "searchby");
        meta.search = readKind(json, "search", Search);
        meta.per_page = JsonModel::readInt(json, "per_page");
        meta.current_page = JsonModel::readInt(json, "current_page");
        if constexpr (hasFilter)
            meta.filter = readKind(json, "filter", Filter);
        return meta;
    }

    Json toJson() const
    {
        Json json = Json::object();
        json["message"] = JsonModel::write(message);
        json["status"] = JsonModel::write(status);
        json["code"] = JsonModel::write(code);
        json["total"] = JsonModel::write(total);
        if constexpr (hasSearchBy)
            json["searchby"] = JsonModel::write(searchby);
        json["search"] = JsonModel::write(search);
        json["per_page"] = JsonModel::write(per_page);
        json["current_page"] = JsonModel::write(current_page);
        if constexpr (hasFilter)
            json["filter"] = JsonModel::write(filter);
        return json;
    }

private:
    static std::optional<Json> readKind(const Json &json, const char *key, MetaFieldKind kind)
    {
        switch (kind) {
        case MetaFieldKind::Text:
            // If the read gives no text, the field stays empty; otherwise the QString is turned
            // back into a UTF-8 Json string.
            if (auto text = JsonModel::readString(json, key))
                return Json(text->toStdString());
            return std::nullopt;
        case MetaFieldKind::Any:
            return JsonModel::readAny(json, key);
        case MetaFieldKind::NullOnly:
            // The key is still handed to readNullOnly, but nothing from it is kept, so this kind
            // always leaves the field empty.
            JsonModel::readNullOnly(json, key);
            return std::nullopt;
        }
        // Reached only for a kind value outside the three enumerators.
        return std::nullopt;
    }

    static std::optional<QString> textOf(const std::optional<Json> &value)
    {
        if (value && value->is_string())
            return QString::fromStdString(value->template get<std::string>());
        return std::nullopt;
    }
};
