#pragma once

// The fixed catalogues of the health profile: the symptoms, the treatment
// types, the medication tree (categories 1 to 4, drugs numbered with their
// category's digit first) and the four grades.

#include "widgets/BasicTile.h"

#include <QList>
#include <QStringList>

class ProfileCatalogue
{
public:
    ProfileCatalogue() = delete;

    // Index 8, "Other", opens the free-text field.
    static const QStringList &symptoms();
    static constexpr int otherSymptom = 8;

    // Index 0, "Medications", opens the medication tree.
    static const QStringList &treatmentTypes();
    static constexpr int medications = 0;

    // Every flag false.
    static QList<BasicTile> medicationTree();

    // "Grade I" to "Grade IV"; the drop-down's values are position + 1.
    static const QStringList &grades();
    // The grade's text for a value of 1 to 4; empty for any other value.
    static QString gradeName(int value);
};
