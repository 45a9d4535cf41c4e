/*
 * Keeps the profile's fixed lists. The string lists are function-local statics built on first call
 * and handed out by reference. The medication tree is rebuilt on every call and returned by value,
 * so each caller owns its flags. gradeName turns a 1-based grade value into its text.
 */
#include "pages/communitydesktop/profile/ProfileCatalogue.h"

namespace {

BasicTile category(int id, const QString &title, const QList<QPair<int, QString>> &drugs)
{
    // Every tile starts unflagged; each drug pair becomes a child tile in the given order, with no
    // children of its own.
    BasicTile tile{id, title, false, {}};
    for (const auto &[drugId, drugTitle] : drugs)
        tile.tiles.append(BasicTile{drugId, drugTitle, false, {}});
    return tile;
}

} // namespace

const QStringList &ProfileCatalogue::symptoms()
{
    // Positions matter: a ticked symptom is kept as its index here, and the edit view lays the
    // boxes out three to a row in this order.
    static const QStringList all = {
        QStringLiteral("Shortness of breath"), QStringLiteral("Productive cough"),
        QStringLiteral("Dry cough"),           QStringLiteral("Wheezing"),
        QStringLiteral("Fatigue"),             QStringLiteral("Swelling"),
        QStringLiteral("Pain/Chest tightness"), QStringLiteral("Mucus colour change"),
        QStringLiteral("Other"),
    };
    return all;
}

const QStringList &ProfileCatalogue::treatmentTypes()
{
    static const QStringList all = {QStringLiteral("Medications"), QStringLiteral("Oxygen therapy")};
    return all;
}

QList<BasicTile> ProfileCatalogue::medicationTree()
{
    // Built anew per call, so ticks that one ProfileChoices makes in its copy never show in
    // another's.
    return {
        category(1, QStringLiteral("Bronchodilators"),
                 {{101, QStringLiteral("ATROVENT")},
                  {102, QStringLiteral("INCRUSE ELLIPTA")},
                  {103, QStringLiteral("SPIRIVA")},
                  {104, QStringLiteral("VENTOLIN")},
                  {105, QStringLiteral("PROPAIR")},
                  {106, QStringLiteral("SEREVENT")},
                  {107, QStringLiteral("FORADIL")},
                  {109, QStringLiteral("ONBREZ BREEZHALER")},
                  {110, QStringLiteral("STRIVERDI RESPIMAT")}}),
        category(2, QStringLiteral("Inhaled Corticosteroids"),
                 {{201, QStringLiteral("QVAR")},
                  {202, QStringLiteral("PULMICORT")},
                  {203, QStringLiteral("ALVESCO")},
                  {204, QStringLiteral("FLIXOTIDE")},
                  {205, QStringLiteral("ASMANEX")}}),
        category(3, QStringLiteral("Combined Medications"),
                 {{301, QStringLiteral("TRIMBOW")},
                  {302, QStringLiteral("FOSTAIR")},
                  {303, QStringLiteral("TRELEGY ELLIPTA")},
                  {304, QStringLiteral("COMBIVENT")},
                  {305, QStringLiteral("SYMBICORT")},
                  {306, QStringLiteral("RELVAR ELLIPTA")},
                  {307, QStringLiteral("BEVESPI AEROSPHERE")},
                  {308, QStringLiteral("ANORO ELLIPTA")},
                  {309, QStringLiteral("ULTIBRO BREEZHALER")},
                  {310, QStringLiteral("STIOLTO RESPIMAT")}}),
        category(4, QStringLiteral("Mucolytic"),
                 {{401, QStringLiteral("CARBOCYSTEINE")},
                  {402, QStringLiteral("ERDOTIN (ERDOSTEINE)")},
                  {403, QStringLiteral("N-ACETYLCYSTEINE (PARVOLEX, TREBON)")}}),
    };
}

const QStringList &ProfileCatalogue::grades()
{
    static const QStringList all = {QStringLiteral("Grade I"), QStringLiteral("Grade II"),
                                    QStringLiteral("Grade III"), QStringLiteral("Grade IV")};
    return all;
}

QString ProfileCatalogue::gradeName(int value)
{
    // With grades().size() at 4, value 3 gives at(2), "Grade III"; 0 or 5 gives an empty string.
    return value >= 1 && value <= grades().size() ? grades().at(value - 1) : QString();
}
