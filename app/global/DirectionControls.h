#pragma once

// The Unicode controls that embed, override or isolate a stretch of text in
// a direction: U+202A to U+202E (LRE, RLE, PDF, LRO, RLO) and U+2066 to
// U+2069 (LRI, RLI, FSI, PDI). In a text from outside they reach beyond it:
// an override reverses whatever the program draws after it on the same line
// ("x" + RLO + ". 12 May" reads "yaM 21 . x"), and a stray PDI closes an
// isolate that the program opened around the text. Texts from the server
// and the assistant have them neutralised where they are read; a user's text
// loses them before the program wraps it in an isolate of its own
// (isolatedText).
//
// The direction marks (LRM, RLM, ALM) stay: they change nothing beyond the
// characters beside them.

#include <QString>

bool isDirectionControl(char16_t character);

// The text without those controls (the same text, not copied, when it holds
// none).
QString withoutDirectionControls(const QString &text);

// The text with each of those controls replaced by U+2060 WORD JOINER, which
// is as invisible and reorders nothing (the same text, not copied, when it
// holds none). Unlike removing them, it keeps a name that held a control
// apart from the name it would read as without it: "Ulvo" + LRE + "Carer"
// never becomes the assistant's "UlvoCarer".
QString withDirectionControlsNeutralised(const QString &text);
