/*
 * Decodes the sedentary report: the ReportData points under "reportData" and, under "meta", the
 * envelope whose search and filter may only be null.
 */
#include "model/reportSedenatry/ResponseSedenatryReport.h"

namespace reportSedenatry {

ResponseSedenatryReport ResponseSedenatryReport::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseSedenatryReport");
    ResponseSedenatryReport response;
    response.reportData = JsonModel::readList<ReportData>(json, "reportData");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseSedenatryReport::toJson() const
{
    // Only set parts are written, so an unset list gives no "reportData" key.
    Json json = Json::object();
    if (reportData)
        json["reportData"] = JsonModel::writeList(*reportData);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace reportSedenatry
