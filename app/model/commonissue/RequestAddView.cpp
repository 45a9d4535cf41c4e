/*
 * Writes the view-recording body, passing all three optional fields through JsonModel::write.
 */
#include "model/commonissue/RequestAddView.h"

namespace commonissue {

Json RequestAddView::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["commonissues_id"] = write(commonissues_id);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    return json;
}

} // namespace commonissue
