#pragma once

#include "model/JsonModel.h"

#include <vector>

namespace place_details {

// A required array of texts: absent, null or another JSON kind (also an
// element that is not a text) fails the whole answer.
std::vector<QString> readTextList(const Json &object, const char *key);
Json writeTextList(const std::vector<QString> &list);

} // namespace place_details
