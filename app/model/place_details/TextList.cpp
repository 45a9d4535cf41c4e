/*
 * Reads and writes the required lists of type texts shared by Predictions, AddressComponents and
 * Result.
 */
#include "model/place_details/TextList.h"

namespace place_details {

std::vector<QString> readTextList(const Json &object, const char *key)
{
    const auto it = object.find(key);
    // A missing, null or non-array value throws, and a missing key reports null as its value.
    if (it == object.end() || !it->is_array())
        throw JsonTypeError(key, "List<dynamic>", it == object.end() ? Json() : *it);
    std::vector<QString> list;
    list.reserve(it->size());
    for (const Json &element : *it) {
        // Each element must be a string: ["route", 5] throws at 5.
        if (!element.is_string())
            throw JsonTypeError(key, "String", element);
        // Converted as UTF-8, matching toStdString in writeTextList.
        list.push_back(QString::fromStdString(element.get<std::string>()));
    }
    return list;
}

Json writeTextList(const std::vector<QString> &list)
{
    Json array = Json::array();
    for (const QString &text : list)
        array.push_back(text.toStdString());
    return array;
}

} // namespace place_details
