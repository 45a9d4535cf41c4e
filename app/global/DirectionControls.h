#pragma once

// The Unicode controls that embed, override or isolate a stretch of text in
// a direction: U+202A to U+202E (LRE, RLE, PDF, LRO, RLO) and U+2066 to
// U+2069 (LRI, RLI, FSI, PDI). In a text from outside some of them reach
// beyond it: an override reverses whatever the program draws after it on the
// same line ("x" + RLO + ". 12 May" reads "yaM 21 . x"), and a stray PDI
// closes an isolate that the program opened around the text. Texts are kept
// as they came (a post sent back holds what its author wrote); they are made
// harmless where they are shown next to the program's own text.
//
// The direction marks (LRM, RLM, ALM) stay: they change nothing beyond the
// characters beside them.

#include <QString>

bool isDirectionControl(char16_t character);

// The text with each of those controls replaced by U+2060 WORD JOINER, which
// is as invisible and reorders nothing (the same text, not copied, when it
// holds none). Unlike removing them, it keeps a name that held a control
// apart from the name it would read as without it: "Ulvo" + LRE + "Carer"
// never becomes the assistant's "UlvoCarer".
QString withDirectionControlsNeutralised(const QString &text);

// The text with only the controls neutralised (U+2060, as above) that would
// reach past its end: every embedding, override and PDF, an isolate that is
// not closed within its paragraph and a PDI that closes none of the text's
// own. Isolates the writer opened and closed stay, so right-to-left words
// in them keep their order ("FSI:" + FSI + "שלום" + PDI + " 1" does not
// turn into "FSI:1 שלום").
QString withStrayDirectionControlsNeutralised(const QString &text);
