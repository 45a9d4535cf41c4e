#pragma once

#include "widgets/TextInputFormatter.h"

// Stops a field from holding blanks only. When the proposed text begins with
// a blank, its trailing white space is removed and the caret goes to its end:
// a blank typed into an empty field leaves it empty, " a " becomes " a".
// Text that begins with anything else passes unchanged.
class NoLeadingSpaceFormatter : public TextInputFormatter
{
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
};
