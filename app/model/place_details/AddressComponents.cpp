/*
 * Maps one address part between JSON and AddressComponents: two optional names and a required list
 * of type texts, handled by readTextList and writeTextList.
 */
#include "model/place_details/AddressComponents.h"

#include "model/place_details/TextList.h"

namespace place_details {

AddressComponents AddressComponents::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "AddressComponents");
    AddressComponents component;
    component.long_name = JsonModel::readString(json, "long_name");
    component.short_name = JsonModel::readString(json, "short_name");
    // A component without a types array of texts throws JsonTypeError naming the key types.
    component.types = readTextList(json, "types");
    return component;
}

Json AddressComponents::toJson() const
{
    Json json = Json::object();
    json["long_name"] = JsonModel::write(long_name);
    json["short_name"] = JsonModel::write(short_name);
    json["types"] = writeTextList(types);
    return json;
}

} // namespace place_details
