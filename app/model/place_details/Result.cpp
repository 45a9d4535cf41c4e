/*
 * Maps the place of a details answer between JSON and Result. Address parts go through
 * AddressComponents, position through Geometry and types through readTextList. The remaining texts
 * and the integer utc_offset go through the JsonModel readers and write.
 */
#include "model/place_details/Result.h"

#include "model/place_details/TextList.h"

namespace place_details {

Result Result::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "Result");
    Result result;
    result.address_components = JsonModel::readList<AddressComponents>(json, "address_components");
    result.adr_address = JsonModel::readString(json, "adr_address");
    result.formatted_address = JsonModel::readString(json, "formatted_address");
    result.geometry = JsonModel::readObject<Geometry>(json, "geometry");
    result.icon = JsonModel::readString(json, "icon");
    result.icon_background_color = JsonModel::readString(json, "icon_background_color");
    result.icon_mask_base_uri = JsonModel::readString(json, "icon_mask_base_uri");
    result.name = JsonModel::readString(json, "name");
    result.place_id = JsonModel::readString(json, "place_id");
    result.reference = JsonModel::readString(json, "reference");
    // types is the one required key: without an array of texts here, fromJson throws and no Result
    // is produced.
    result.types = readTextList(json, "types");
    result.url = JsonModel::readString(json, "url");
    result.utc_offset = JsonModel::readInt(json, "utc_offset");
    result.vicinity = JsonModel::readString(json, "vicinity");
    return result;
}

Json Result::toJson() const
{
    Json json = Json::object();
    // Only the address list and geometry are left out when unset. Every text key and utc_offset
    // are written either way, so output key sets differ only in these two.
    if (address_components)
        json["address_components"] = JsonModel::writeList(*address_components);
    json["adr_address"] = JsonModel::write(adr_address);
    json["formatted_address"] = JsonModel::write(formatted_address);
    if (geometry)
        json["geometry"] = geometry->toJson();
    json["icon"] = JsonModel::write(icon);
    json["icon_background_color"] = JsonModel::write(icon_background_color);
    json["icon_mask_base_uri"] = JsonModel::write(icon_mask_base_uri);
    json["name"] = JsonModel::write(name);
    json["place_id"] = JsonModel::write(place_id);
    json["reference"] = JsonModel::write(reference);
    // Written even when the list is empty, as [].
    json["types"] = writeTextList(types);
    json["url"] = JsonModel::write(url);
    json["utc_offset"] = JsonModel::write(utc_offset);
    json["vicinity"] = JsonModel::write(vicinity);
    return json;
}

} // namespace place_details
