#pragma once

#include "model/JsonModel.h"

// The body of the profile save without a new picture. Symptoms and treatments
// are the chosen items joined with "|:".
class RequestWithoutImage
{
public:
    qint64 user_id = 0;
    std::optional<QString> name;
    std::optional<QString> photo_url; // the current picture name, or null
    std::optional<QString> stage_name;
    std::optional<QString> summary;
    std::optional<QString> types_of_symptoms;
    std::optional<QString> types_of_treatments;
    std::optional<QString> story;
    std::optional<QString> mobileNo;
    std::optional<QString> mobileCountryCode;
    std::optional<qint64> stage_id;
    std::optional<QString> updated_date; // the save time in UTC, ISO 8601

    RequestWithoutImage() = default;
    RequestWithoutImage(std::optional<QString> mobileCountryCode, std::optional<QString> mobileNo,
                        std::optional<QString> name, std::optional<QString> photo_url,
                        std::optional<QString> stage_name, std::optional<QString> story,
                        std::optional<QString> summary, std::optional<QString> types_of_symptoms,
                        std::optional<QString> types_of_treatments, qint64 user_id,
                        std::optional<qint64> stageId = std::nullopt,
                        std::optional<QString> updatedDate = std::nullopt);

    Json toJson() const;
};
