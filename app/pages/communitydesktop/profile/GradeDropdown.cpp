/*
 * Builds the grade drop-down from the catalogue's grade list, one labelled item per grade, with a
 * 40-pixel-high button of the given width.
 */
#include "pages/communitydesktop/profile/GradeDropdown.h"

#include "pages/communitydesktop/profile/ProfileCatalogue.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"

CustomDropdown *gradeDropdown(const QString &hint, std::function<void(int value)> onChosen, int width)
{
    QList<DropdownItem> items;
    const QStringList &grades = ProfileCatalogue::grades();
    for (int i = 0; i < grades.size(); ++i)
        items.append(labelDropdownItem(i, grades.at(i)));
    DropdownButtonStyle buttonStyle;
    buttonStyle.width = width;
    buttonStyle.height = 40;
    // The drop-down reports a QVariant and an int; only the variant is used, converted with toInt
    // before it reaches onChosen.
    return new CustomDropdown(
        hint, [onChosen = std::move(onChosen)](const QVariant &value, int) { onChosen(value.toInt()); }, items,
        DropdownStyle::standard(7), buttonStyle, DropdownIcon{});
}
