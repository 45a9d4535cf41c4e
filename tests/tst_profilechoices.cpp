// The health profile's choices: loading the two stored texts into the form,
// ticking, and building the texts again; the profile view's decoding.

#include "pages/communitydesktop/profile/ProfileCatalogue.h"
#include "pages/communitydesktop/profile/ProfileChoices.h"
#include "widgets/PlainLabel.h"

#include <QTest>

#include <set>

using Ticks = std::set<int>;
// Registered so sets of ticked symptom indices can be a data column and be compared with QCOMPARE.
Q_DECLARE_METATYPE(Ticks)

namespace {

// The ids of the chosen drugs, in tree order.
QList<int> chosenDrugs(const ProfileChoices &choices)
{
    QList<int> ids;
    for (const BasicTile &category : choices.medicationTree)
        for (const BasicTile &drug : category.tiles)
            if (drug.value)
                ids << drug.id;
    return ids;
}

// Ids of the categories whose own flag is set, in tree order; edits shows that this flag follows
// setDrugChosen rather than the drugs still ticked.
QList<int> chosenCategories(const ProfileChoices &choices)
{
    QList<int> ids;
    for (const BasicTile &category : choices.medicationTree)
        if (category.value)
            ids << category.id;
    return ids;
}

// Gives the drug's index within its category and writes the category index through the pointer;
// returns -1 and leaves *categoryIndex untouched when no drug has that id.
int indexOfDrug(const ProfileChoices &choices, int id, int *categoryIndex)
{
    for (int c = 0; c < choices.medicationTree.size(); ++c)
        for (int d = 0; d < choices.medicationTree[c].tiles.size(); ++d)
            if (choices.medicationTree[c].tiles[d].id == id) {
                *categoryIndex = c;
                return d;
            }
    return -1;
}

} // namespace

class TestProfileChoices : public QObject
{
    Q_OBJECT

private slots:
    void catalogues()
    {
        // Nine symptoms with "Other" at otherSymptom, and four categories holding 27 unticked
        // drugs whose id divided by 100 is the category id, e.g. 104 in category 1.
        QCOMPARE(ProfileCatalogue::symptoms().size(), 9);
        QCOMPARE(ProfileCatalogue::symptoms().at(ProfileCatalogue::otherSymptom), QStringLiteral("Other"));
        QCOMPARE(ProfileCatalogue::treatmentTypes(),
                 (QStringList{QStringLiteral("Medications"), QStringLiteral("Oxygen therapy")}));
        const QList<BasicTile> tree = ProfileCatalogue::medicationTree();
        QCOMPARE(tree.size(), 4);
        int drugs = 0;
        for (const BasicTile &category : tree) {
            QVERIFY(!category.value);
            for (const BasicTile &drug : category.tiles) {
                QCOMPARE(drug.id / 100, category.id);
                QVERIFY(!drug.value);
                QVERIFY(drug.tiles.isEmpty());
                ++drugs;
            }
        }
        QCOMPARE(drugs, 27);
        QCOMPARE(tree[0].tiles.size(), 9); // 108 does not exist
    }

    void grades_data()
    {
        // Values 1 to 4 get a Roman numeral grade name; 0 and 5 give an empty string.
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("I") << 1 << "Grade I";
        QTest::newRow("III") << 3 << "Grade III";
        QTest::newRow("IV") << 4 << "Grade IV";
        QTest::newRow("beyond") << 5 << QString();
    }
    void grades()
    {
        QFETCH(int, value);
        QFETCH(QString, name);
        QCOMPARE(ProfileCatalogue::gradeName(value), name);
    }

    // A stored text, loaded into the form and saved without an edit, comes
    // back unchanged, and again on a second save of the same visit.
    void roundTrips_data()
    {
        // Items are joined by "|:"; the Other text goes last in brackets. The treatments text
        // lists ticked types by name in tick order, then, only when Medications is ticked, every
        // category id 1 to 4 each followed by its ticked drug ids, e.g.
        // "Medications|:1|:104|:2|:3|:4" for type 0 and drug 104.
        QTest::addColumn<QString>("symptoms");
        QTest::addColumn<QString>("treatments");
        QTest::addColumn<Ticks>("symptomTicks");
        QTest::addColumn<QString>("otherText");
        QTest::addColumn<QList<int>>("typeTicks");
        QTest::addColumn<QList<int>>("drugs");

        QTest::newRow("other with its text")
            << "Fatigue|:Other|:(night sweats)"
            << "Medications|:1|:104|:2|:3|:4" << Ticks{4, 8} << "night sweats" << QList<int>{0} << QList<int>{104};
        QTest::newRow("both types, three drugs")
            << "Shortness of breath|:Productive cough|:Fatigue"
            << "Medications|:Oxygen therapy|:1|:101|:104|:2|:3|:303|:4" << Ticks{0, 1, 4} << QString()
            << QList<int>{0, 1} << QList<int>{101, 104, 303};
        QTest::newRow("oxygen only") << "Dry cough" << "Oxygen therapy" << Ticks{2} << QString() << QList<int>{1}
                                     << QList<int>{};
        QTest::newRow("types in the order ticked")
            << "Wheezing|:Swelling" << "Oxygen therapy|:Medications|:1|:2|:201|:205|:3|:4" << Ticks{3, 5}
            << QString() << QList<int>{1, 0} << QList<int>{201, 205};
        QTest::newRow("nothing stored") << QString() << QString() << Ticks{} << QString() << QList<int>{}
                                        << QList<int>{};
        // The Other text holds its own "(": only the first bracket of the item opens it, so
        // "(cough at (night)" reads back as "cough at (night".
        QTest::newRow("drug names with brackets")
            << "Other|:(cough at (night)" << "Medications|:1|:2|:3|:4|:402|:403" << Ticks{8} << "cough at (night"
            << QList<int>{0} << QList<int>{402, 403};
    }
    void roundTrips()
    {
        QFETCH(QString, symptoms);
        QFETCH(QString, treatments);
        QFETCH(Ticks, symptomTicks);
        QFETCH(QString, otherText);
        QFETCH(QList<int>, typeTicks);
        QFETCH(QList<int>, drugs);

        ProfileChoices choices;
        choices.loadSymptoms(symptoms);
        choices.loadTreatments(treatments);
        QCOMPARE(choices.selectedSymptoms, symptomTicks);
        QCOMPARE(choices.otherText, otherText);
        QCOMPARE(choices.selectedTreatmentTypes, typeTicks);
        QCOMPARE(chosenDrugs(choices), drugs);

        // Building leaves the choices as they are, so two saves in a row give the same texts.
        for (int save = 0; save < 2; ++save) {
            QCOMPARE(choices.buildSymptomsText(), symptoms);
            QCOMPARE(choices.buildTreatmentsText(), treatments);
        }
        // Loading the same texts again (a second "Edit profile") repeats nothing.
        choices.loadSymptoms(symptoms);
        choices.loadTreatments(treatments);
        QCOMPARE(choices.buildSymptomsText(), symptoms);
        // Types keep a single entry each after the second load instead of being listed twice.
        QCOMPARE(choices.selectedTreatmentTypes, typeTicks);
    }

    // The drugs are written back under their categories, in tree order.
    void drugsFollowTheirCategories()
    {
        ProfileChoices choices;
        choices.loadTreatments(QStringLiteral("Medications|:1|:2|:3|:4|:402|:403"));
        QCOMPARE(choices.buildTreatmentsText(), QStringLiteral("Medications|:1|:2|:3|:4|:402|:403"));
        // Given out of order, the text is built back in tree order with every category id; 402
        // from the first load stays ticked, so a load adds to the drugs already chosen.
        choices.loadTreatments(QStringLiteral("Medications|:4|:403|:1|:104"));
        QCOMPARE(choices.buildTreatmentsText(), QStringLiteral("Medications|:1|:104|:2|:3|:4|:402|:403"));
        QCOMPARE(chosenCategories(choices), (QList<int>{1, 4}));
    }

    void edits()
    {
        ProfileChoices choices;
        choices.loadSymptoms(QStringLiteral("Fatigue|:Other|:(night sweats)"));
        choices.loadTreatments(QStringLiteral("Medications|:Oxygen therapy|:1|:101|:104|:2|:3|:303|:4"));

        // Un-ticking "Other" stores no bracketed item and clears the Other text.
        choices.toggleSymptom(ProfileCatalogue::otherSymptom);
        QCOMPARE(choices.buildSymptomsText(), QStringLiteral("Fatigue"));
        QCOMPARE(choices.otherText, QString());

        // Ticking appends in the order ticked; the Other text goes last.
        choices.toggleSymptom(2);
        choices.toggleSymptom(ProfileCatalogue::otherSymptom);
        choices.otherText = QStringLiteral("dizzy");
        choices.toggleSymptom(0);
        QCOMPARE(choices.buildSymptomsText(),
                 QStringLiteral("Fatigue|:Dry cough|:Other|:Shortness of breath|:(dizzy)"));
        // Toggling each ticked symptom again unticks it, leaving an empty text.
        choices.toggleSymptom(4);
        choices.toggleSymptom(2);
        choices.toggleSymptom(0);
        choices.toggleSymptom(ProfileCatalogue::otherSymptom);
        QCOMPARE(choices.buildSymptomsText(), QString());

        // Un-ticking "Medications" sends the other type alone, although drugs
        // stay ticked in the hidden tree.
        choices.toggleTreatmentType(ProfileCatalogue::medications);
        QCOMPARE(choices.buildTreatmentsText(), QStringLiteral("Oxygen therapy"));
        QCOMPARE(chosenDrugs(choices), (QList<int>{101, 104, 303}));
        // With type 1 unticked too no type remains, and the text is empty.
        choices.toggleTreatmentType(1);
        QCOMPARE(choices.buildTreatmentsText(), QString());

        // Ticking "Medications" again puts it after the type ticked before it.
        choices.toggleTreatmentType(1);
        choices.toggleTreatmentType(ProfileCatalogue::medications);
        int category = -1;
        // Unticking 104 clears category 1's flag although 101 stays ticked and is still written;
        // ticking 104 again sets the flag back.
        const int drug = indexOfDrug(choices, 104, &category);
        choices.setDrugChosen(category, drug, false);
        QCOMPARE(choices.buildTreatmentsText(),
                 QStringLiteral("Oxygen therapy|:Medications|:1|:101|:2|:3|:303|:4"));
        // A drug's box sets its category's flag too.
        QCOMPARE(chosenCategories(choices), (QList<int>{3}));
        choices.setDrugChosen(category, drug, true);
        QCOMPARE(chosenCategories(choices), (QList<int>{1, 3}));
    }

    void onlyOneCategoryIsOpen()
    {
        // -1 means no category is open; opening one replaces the open one, closing a category that
        // is not open changes nothing, and closing the open one gives -1.
        ProfileChoices choices;
        QCOMPARE(choices.expandedCategory, -1);
        choices.setCategoryExpanded(1, true);
        choices.setCategoryExpanded(3, true);
        QCOMPARE(choices.expandedCategory, 3);
        choices.setCategoryExpanded(1, false);
        QCOMPARE(choices.expandedCategory, 3);
        choices.setCategoryExpanded(3, false);
        QCOMPARE(choices.expandedCategory, -1);
    }

    // Shortened items of older texts tick their symptom but are never
    // written back; empty items tick nothing.
    void itemsNeverWrittenBack()
    {
        // The two shortened items tick symptoms 6 and 7 alongside Fatigue (4), yet the built text
        // keeps only Fatigue, followed by a separator.
        ProfileChoices choices;
        choices.loadSymptoms(QStringLiteral("Mucus colour|:Pain/Chest|:Fatigue|:"));
        QCOMPARE(choices.selectedSymptoms, (Ticks{4, 6, 7}));
        QCOMPARE(choices.buildSymptomsText(), QStringLiteral("Fatigue|:"));

        ProfileChoices treatments;
        // The leading empty item is skipped and Oxygen therapy is read as type 1.
        treatments.loadTreatments(QStringLiteral("|:Oxygen therapy"));
        QCOMPARE(treatments.selectedTreatmentTypes, QList<int>{1});
    }

    // The view wraps the Other text with isolatedText inside brackets, shows "Mucus colour" as
    // "Mucus colour Change" and "Other|:()" as "Other " with a trailing blank; in the view the
    // shortened item ticks nothing, only Fatigue (4).
    void displayTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<Ticks>("ticks");

        QTest::newRow("other with its text")
            << "Shortness of breath|:Other|:(night sweats)"
            << QStringList{"Shortness of breath", "Other (" + isolatedText("night sweats") + ")"} << "(night sweats)"
            << Ticks{0, 8};
        QTest::newRow("shortened mucus item") << "Mucus colour|:Fatigue"
                                              << QStringList{"Mucus colour Change", "Fatigue"} << QString()
                                              << Ticks{4};
        QTest::newRow("other without text") << "Other|:()" << QStringList{"Other "} << QString() << Ticks{8};
        QTest::newRow("nothing") << QString() << QStringList{} << QString() << Ticks{};
    }
    void displayTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, shown);
        QFETCH(QString, label);
        QFETCH(Ticks, ticks);

        ProfileChoices choices;
        choices.selectedSymptoms = {1, 2}; // the view's decoding starts afresh
        QCOMPARE(choices.decodeSymptomsForView(stored), shown);
        QCOMPARE(choices.otherSymptomLabel, label);
        QCOMPARE(choices.selectedSymptoms, ticks);
    }

    void treatmentsForTheView()
    {
        // shownCategories lists only the categories holding ticked drugs: 1 for 101 and 104, 3 for
        // 303.
        ProfileChoices choices;
        choices.decodeTreatmentsForView(QStringLiteral("Medications|:Oxygen therapy|:1|:101|:104|:2|:3|:303|:4"));
        QCOMPARE(choices.selectedTreatmentTypes, (QList<int>{0, 1}));
        QCOMPARE(choices.shownCategories, (QList<int>{1, 3}));
        QCOMPARE(chosenDrugs(choices), (QList<int>{101, 104, 303}));

        // Decoding again lists the categories afresh.
        choices.decodeTreatmentsForView(QStringLiteral("Oxygen therapy"));
        QCOMPARE(choices.shownCategories, QList<int>{});
    }

    void bracketedText_data()
    {
        // bracketed gives the text from the first "(" to the next ")", or to the end when none
        // follows, and an empty QString when there is no "(".
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inside");
        QTest::newRow("closed") << "a|:(night sweats)" << "night sweats";
        QTest::newRow("first pair") << "(a)(b)" << "a";
        QTest::newRow("unclosed") << "(tail" << "tail";
        QTest::newRow("none") << "plain" << QString();
    }
    void bracketedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, inside);
        QCOMPARE(ProfileChoices::bracketed(text), inside);
    }
};

// No application object is created: the catalogue and choices are checked without one.
QTEST_APPLESS_MAIN(TestProfileChoices)
#include "tst_profilechoices.moc"
