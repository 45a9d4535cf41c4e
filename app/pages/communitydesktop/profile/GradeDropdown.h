#pragma once

// The grade drop-down of the profile forms: "Grade I" to "Grade IV" with the
// values 1 to 4; its face shows `hint` (the stored stage name) until a grade
// is chosen.

#include <functional>

class CustomDropdown;
class QString;

CustomDropdown *gradeDropdown(const QString &hint, std::function<void(int value)> onChosen, int width = 220);
