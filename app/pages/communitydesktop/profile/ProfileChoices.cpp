/*
 * Holds the profile's ticks, Other text and medication flags as plain fields, and turns them into
 * and out of the two stored texts. Stored text comes in through loadSymptoms and loadTreatments
 * for the form, or through the decode methods for the profile view. The toggles and setDrugChosen
 * change the fields from the edit view, and the two build methods write them back. The medication
 * tree is this object's own copy of the catalogue's.
 */
#include "pages/communitydesktop/profile/ProfileChoices.h"

#include "pages/communitydesktop/profile/ProfileCatalogue.h"
#include "widgets/PlainLabel.h"

namespace {

// The index of the first entry whose text contains the item; -1 for none or
// an empty item.
int firstContaining(const QStringList &entries, const QString &item)
{
    // Since matching is by containment, "cough" matches "Productive cough" at index 1 before "Dry
    // cough" at 2.
    if (item.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).contains(item))
            return i;
    }
    return -1;
}

} // namespace

ProfileChoices::ProfileChoices()
    : medicationTree(ProfileCatalogue::medicationTree())
{
}

QString ProfileChoices::bracketed(const QString &text)
{
    const int open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    const int close = text.indexOf(QLatin1Char(')'), open + 1);
    // For "a (b) c", open is 2 and close is 4, so mid(3, 1) gives "b".
    return close < 0 ? text.mid(open + 1) : text.mid(open + 1, close - open - 1);
}

void ProfileChoices::loadSymptoms(const QString &stored)
{
    if (stored.isEmpty())
        return;
    // The Other text is the first bracketed part of the whole stored string.
    if (stored.contains(QLatin1Char('(')))
        otherText = bracketed(stored);
    // The split items, the bracketed one included, replace symptomNames; buildSymptomsText later
    // swaps the bracketed item for the current Other text.
    symptomNames = stored.split(separator);
    for (const QString &item : std::as_const(symptomNames)) {
        const int index = firstContaining(ProfileCatalogue::symptoms(), item);
        if (index >= 0)
            selectedSymptoms.insert(index);
    }
}

void ProfileChoices::loadTreatments(const QString &stored)
{
    if (stored.isEmpty())
        return;
    const QStringList items = stored.split(separator);
    for (const QString &item : items) {
        // Numeric drug and category items match no type name here; they only count in markDrugs.
        const int index = firstContaining(ProfileCatalogue::treatmentTypes(), item);
        if (index >= 0 && !selectedTreatmentTypes.contains(index))
            selectedTreatmentTypes.append(index);
    }
    markDrugs(items, false);
}

QStringList ProfileChoices::decodeSymptomsForView(const QString &stored)
{
    const QStringList items = stored.split(separator);
    // Cleared first, so a text with no brackets, or with "()", leaves no label.
    otherSymptomLabel.clear();
    if (stored.contains(QLatin1Char('('))) {
        otherText = bracketed(stored);
        if (!otherText.isEmpty())
            otherSymptomLabel = QLatin1Char('(') + otherText + QLatin1Char(')');
    }
    selectedSymptoms.clear();
    QStringList shown;
    for (QString item : items) {
        // The bracketed item is skipped, since its text rides on the "Other" line.
        if (item.contains(QLatin1Char('(')) || item.contains(QLatin1Char(')')))
            continue;
        // The renamed item is not looked up, so "Mucus colour" ticks nothing.
        if (item == QLatin1String("Mucus colour"))
            item = QStringLiteral("Mucus colour Change");
        else if (const int index = firstContaining(ProfileCatalogue::symptoms(), item); index >= 0)
            selectedSymptoms.insert(index);
        // An empty stored text splits into one empty item, which is dropped here, as are empty
        // items from doubled separators.
        if (item.isEmpty())
            continue;
        // The user's words stay to themselves inside the brackets.
        if (item == ProfileCatalogue::symptoms().at(ProfileCatalogue::otherSymptom)) {
            // With no label the line reads "Other " with a trailing blank.
            const QString label = otherSymptomLabel.isEmpty()
                ? QString()
                : QLatin1Char('(') + isolatedText(otherText) + QLatin1Char(')');
            item += QLatin1Char(' ') + label;
        }
        shown.append(item);
    }
    return shown;
}

void ProfileChoices::decodeTreatmentsForView(const QString &stored)
{
    // Only the category list is reset; type ticks and drug flags from before stay, and this call
    // adds to them.
    shownCategories.clear();
    const QStringList items = stored.split(separator);
    for (const QString &item : items) {
        const int index = firstContaining(ProfileCatalogue::treatmentTypes(), item);
        if (index >= 0 && !selectedTreatmentTypes.contains(index))
            selectedTreatmentTypes.append(index);
    }
    markDrugs(items, true);
}

void ProfileChoices::markDrugs(const QStringList &items, bool listCategories)
{
    for (const QString &item : items) {
        for (BasicTile &category : medicationTree) {
            for (BasicTile &drug : category.tiles) {
                // A drug matches when its id appears anywhere in the item: "303" marks drug 303,
                // while a category item such as "3" is too short to contain any three-digit id.
                if (!item.contains(QString::number(drug.id)))
                    continue;
                drug.value = true;
                // The category is flagged, and listed once in first-match order, as soon as any of
                // its drugs matches.
                category.value = true;
                if (listCategories && !shownCategories.contains(category.id))
                    shownCategories.append(category.id);
            }
        }
    }
}

void ProfileChoices::toggleSymptom(int index)
{
    const QStringList &symptoms = ProfileCatalogue::symptoms();
    if (index < 0 || index >= symptoms.size())
        return;
    if (isSymptomSelected(index)) {
        // removeAll drops every item equal to the catalogue text; a shortened loaded item such as
        // "Pain/Chest" is not equal and stays until buildSymptomsText drops it.
        selectedSymptoms.erase(index);
        symptomNames.removeAll(symptoms.at(index));
    } else {
        selectedSymptoms.insert(index);
        // Appending keeps symptomNames in tick order, which becomes the stored order.
        symptomNames.append(symptoms.at(index));
    }
}

void ProfileChoices::toggleTreatmentType(int index)
{
    if (index < 0 || index >= ProfileCatalogue::treatmentTypes().size())
        return;
    if (isTreatmentTypeSelected(index))
        selectedTreatmentTypes.removeAll(index);
    else
        selectedTreatmentTypes.append(index);
}

void ProfileChoices::setDrugChosen(int categoryIndex, int drugIndex, bool chosen)
{
    if (categoryIndex < 0 || categoryIndex >= medicationTree.size())
        return;
    BasicTile &category = medicationTree[categoryIndex];
    if (drugIndex < 0 || drugIndex >= category.tiles.size())
        return;
    category.tiles[drugIndex].value = chosen;
    // The category flag follows the last box changed, so unticking one drug clears it even while
    // others stay ticked.
    category.value = chosen;
}

void ProfileChoices::setCategoryExpanded(int categoryIndex, bool expanded)
{
    // With 1 open, opening 2 makes 2 open; closing 1 after that leaves 2 open.
    if (expanded)
        expandedCategory = categoryIndex;
    else if (expandedCategory == categoryIndex)
        expandedCategory = -1;
}

QString ProfileChoices::buildSymptomsText()
{
    // Bracketed items go first so the Other text appears once, last; with "Other" ticked and an
    // empty Other text, that item is "()".
    symptomNames.removeIf([](const QString &item) { return item.contains(QLatin1Char('(')); });
    if (isSymptomSelected(ProfileCatalogue::otherSymptom))
        symptomNames.append(QLatin1Char('(') + otherText + QLatin1Char(')'));
    else
        otherText.clear();
    // removeOne takes out only the first of each shortened item.
    symptomNames.removeOne(QStringLiteral("Mucus colour"));
    symptomNames.removeOne(QStringLiteral("Pain/Chest"));
    return symptomNames.join(separator);
}

QString ProfileChoices::buildTreatmentsText() const
{
    QStringList types;
    for (int index : selectedTreatmentTypes)
        types.append(ProfileCatalogue::treatmentTypes().at(index));
    // The types come first as one joined part; with none ticked that part is empty, and the whole
    // text is "".
    QStringList parts{types.join(separator)};
    if (isTreatmentTypeSelected(ProfileCatalogue::medications)) {
        for (const BasicTile &category : medicationTree) {
            // Each category id is written even when none of its drugs is chosen, so such a
            // category stands alone in the text.
            parts.append(QString::number(category.id));
            for (const BasicTile &drug : category.tiles) {
                if (drug.value)
                    parts.append(QString::number(drug.id));
            }
        }
    }
    return parts.join(separator);
}
