#include "global/Diagnostics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {
constexpr std::array<std::string_view, 7> secretKeys{
    "password", "cnf_password", "token", "refereshtoken", "refreshtoken", "idtoken", "authorization",
};

void maskInPlace(Json &value)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (Diagnostics::isSecretKey(it.key()))
                it.value() = "***";
            else
                maskInPlace(it.value());
        }
    } else if (value.is_array()) {
        for (Json &element : value)
            maskInPlace(element);
    }
}
} // namespace

bool Diagnostics::isSecretKey(const std::string &key)
{
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(secretKeys.begin(), secretKeys.end(), lower) != secretKeys.end();
}

QString Diagnostics::masked(const Json &value)
{
    Json copy = value;
    maskInPlace(copy);
    // Invalid UTF-8 inside a string must not make a log line throw.
    return QString::fromStdString(copy.dump(-1, ' ', false, Json::error_handler_t::replace));
}
