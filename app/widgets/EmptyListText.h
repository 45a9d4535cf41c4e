#pragma once

// The line that stands in place of a list or table that has no entries
// ("No Saved Result Found"): centred, Inter 16 in a soft grey-blue, plain
// text, named "emptyText".

#include <QString>

class QLabel;

QLabel *emptyListText(const QString &text);
