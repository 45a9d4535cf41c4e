#pragma once

// Weather icons for the fake icon server: one 100 x 100 PNG per icon code of
// the form "01d" ... "50n", drawn here (no files, no outside art).

#include <string>
#include <vector>

namespace FakeWeatherIcons {

// The icon codes the server knows.
const std::vector<std::string> &codes();

// The PNG bytes of a code; empty for an unknown code.
std::string png(const std::string &code);

} // namespace FakeWeatherIcons
