#pragma once

// The health profile's choices and the two texts the back end keeps them in,
// without any widget or request.
//
// The stored texts join their items with "|:":
// - symptoms: the ticked symptoms' texts; when "Other" is ticked, the Other
//   text follows last between "(" and ")":
//   "Dry cough|:Other|:(night sweats)";
// - treatments: the ticked treatment types' names; with "Medications" among
//   them, then every category id in tree order, each followed by the ids of
//   its chosen drugs: "Medications|:Oxygen therapy|:1|:101|:104|:2|:3|:303|:4".
//
// Loading a stored text into the form only ever ticks (what is ticked stays
// ticked); the profile view's decoding empties the symptom ticks first. Items
// are matched to the catalogues by containment ("the first symptom whose text
// contains the item"), as older stored texts hold shortened items; an empty
// item matches nothing.

#include "widgets/BasicTile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <set>

class ProfileChoices
{
public:
    ProfileChoices();

    static inline const QString separator = QStringLiteral("|:");

    std::set<int> selectedSymptoms;    // symptom indices
    QStringList symptomNames;          // the symptom items to store, in order
    QString otherText;                 // the free text of "Other"
    QList<int> selectedTreatmentTypes; // type indices, in the order they were ticked, each once
    QList<BasicTile> medicationTree;   // each node's value is its chosen flag
    QList<int> shownCategories;        // category ids the profile view lists
    QString otherSymptomLabel;         // "(night sweats)" for the profile view, or empty
    int expandedCategory = -1;         // the open medication category, -1 none

    // Loading a stored text into the form.
    void loadSymptoms(const QString &stored);
    void loadTreatments(const QString &stored);

    // Decoding for the profile view. The symptoms' decoding sets the Other
    // text and its label, re-ticks the symptoms from the text alone and gives
    // the items as the view lists them (bracketed items left out, "Mucus
    // colour" as "Mucus colour Change", "Other" followed by a blank and the
    // label). The treatments' decoding ticks types and drugs and lists the
    // categories that hold a chosen drug.
    QStringList decodeSymptomsForView(const QString &stored);
    void decodeTreatmentsForView(const QString &stored);

    // The ticks of the edit view.
    bool isSymptomSelected(int index) const { return selectedSymptoms.count(index) > 0; }
    bool isTreatmentTypeSelected(int index) const { return selectedTreatmentTypes.contains(index); }
    void toggleSymptom(int index);
    void toggleTreatmentType(int index);
    // A drug's box: the drug and its category take the new value.
    void setDrugChosen(int categoryIndex, int drugIndex, bool chosen);
    // Opening a category closes any other; closing it leaves none open.
    void setCategoryExpanded(int categoryIndex, bool expanded);

    // The texts to store. Building the symptoms' text also tidies the form:
    // bracketed items are replaced by the current Other text (or the Other
    // text is cleared when "Other" is not ticked), and the shortened items
    // "Mucus colour" and "Pain/Chest" are dropped.
    QString buildSymptomsText();
    QString buildTreatmentsText() const;

    // The text between the first "(" and the next ")" (to the end when none
    // closes it); empty when there is no "(".
    static QString bracketed(const QString &text);

private:
    void markDrugs(const QStringList &items, bool listCategories);
};
