// The emoji panel's data and panel: Unicode's emoji-test.txt read into its
// groups (fully-qualified emoji only, no skin-tone forms, no empty groups),
// from a small sample and from the installed file; the recents (latest
// first, at most 28, kept between runs); and the panel itself: 180 high, 18
// columns, opening on the recents with "No Recents", a chosen emoji reported
// and put first among the recents.

#include "global/AppFonts.h"
#include "platform/linux/EmojiTestFile.h"
#include "platform/linux/LinuxEmojiPickerPlugin.h"
#include "widgets/EmojiGrid.h"
#include "widgets/EmojiPicker.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A small emoji-test.txt sample that covers each case the parser must handle: two groups with
// emoji, a Component group holding only a component line, a fully-qualified and an unqualified
// form of the same smile, a skin-tone variant, a joined (200D) sequence, a minimally-qualified
// entry, and a line whose code-point field "ZZZZ" is not hexadecimal.
const char *kSample = R"(# emoji-test.txt
# Version: 15.0

# group: Smileys & Emotion

# subgroup: face-smiling
1F600                                                  ; fully-qualified     # 😀 E1.0 grinning face
263A FE0F                                              ; fully-qualified     # ☺️ E0.6 smiling face
263A                                                   ; unqualified         # ☺ E0.6 smiling face

# Smileys & Emotion subtotal:		3

# group: People & Body

# subgroup: hand-fingers-open
1F44B                                                  ; fully-qualified     # 👋 E0.6 waving hand
1F44B 1F3FB                                            ; fully-qualified     # 👋🏻 E1.0 waving hand: light skin tone
1F9D1 200D 1F91D 200D 1F9D1                            ; fully-qualified     # 🧑‍🤝‍🧑 E12.0 people holding hands
1F441 200D 1F5E8                                       ; minimally-qualified # 👁‍🗨 E2.0 eye in speech bubble

# group: Component

1F3FB                                                  ; component           # 🏻 E1.0 light skin tone

# group: Flags

1F1EC 1F1E7                                            ; fully-qualified     # 🇬🇧 E2.0 flag: United Kingdom
ZZZZ                                                   ; fully-qualified     # broken line
)";

} // namespace

// Each private slot is one test. Every slot that builds a plugin gives it its own recents file
// name inside one temporary directory, so no test sees recents another left behind.
class TestEmoji : public QObject
{
    Q_OBJECT

private:
    // The temporary directory lives as long as the test object. QTemporaryDir removes it and the
    // recents files in it when it is destroyed.
    QTemporaryDir m_dir;

    // Only builds a path inside m_dir. The file need not exist, and a fresh name starts with no
    // recents.
    QString recentsPath(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    // parse keeps the groups in file order and builds each emoji from the hex code points of its
    // line.
    void sampleIsReadIntoItsGroups()
    {
        const auto categories = EmojiTestFile::parse(QString::fromUtf8(kSample));
        // Three groups, not four, because Component has no fully-qualified line.
        QCOMPARE(categories.size(), 3);
        QCOMPARE(categories[0].name, QStringLiteral("Smileys & Emotion"));
        // The unqualified 263A is dropped and the FE0F form is kept, so qualification is read from
        // the status field, not the code points.
        QCOMPARE(categories[0].emojis, (QStringList{QStringLiteral("\U0001F600"), QStringLiteral("\u263A\uFE0F")}));
        QCOMPARE(categories[1].name, QStringLiteral("People & Body"));
        // No skin-tone form, no minimally-qualified entry; a joined sequence is one emoji.
        QCOMPARE(categories[1].emojis,
                 (QStringList{QStringLiteral("\U0001F44B"),
                              QStringLiteral("\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1")}));
        // The component group has no fully-qualified emoji and is left out.
        QCOMPARE(categories[2].name, QStringLiteral("Flags"));
        // The "ZZZZ" line adds nothing, and the flag before it survives, so one unreadable line
        // does not spoil its group.
        QCOMPARE(categories[2].emojis, QStringList{QStringLiteral("\U0001F1EC\U0001F1E7")});
        // Empty text gives an empty list, not an error.
        QVERIFY(EmojiTestFile::parse(QString()).isEmpty());
        // A file that cannot be read also gives an empty list.
        QVERIFY(EmojiTestFile::read(m_dir.filePath("missing.txt")).isEmpty());
    }

    // The plugin built with an empty first argument must give the data of the installed file. Only
    // group names, a first emoji and a lower bound are checked, so newer emoji data still passes.
    void installedFileGivesTheNineGroups()
    {
        // The recents path points into the temporary directory even though this test reads only
        // categories.
        LinuxEmojiPickerPlugin plugin(QString(), recentsPath("unused.txt"));
        const auto categories = plugin.categories();
        QStringList names;
        int total = 0;
        for (const auto &category : categories) {
            names << category.name;
            total += int(category.emojis.size());
            for (const QString &emoji : category.emojis) {
                // toUcs4 splits the string into code points, so a modifier anywhere inside a
                // joined sequence is caught too.
                const auto codePoints = emoji.toUcs4();
                // U+1F3FB to U+1F3FF are the five skin-tone modifiers. No emoji in any group may
                // contain one.
                QVERIFY(std::none_of(codePoints.begin(), codePoints.end(),
                                     [](char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }));
            }
        }
        // Nine names in file order. Component is absent, as in the sample.
        QCOMPARE(names, (QStringList{"Smileys & Emotion", "People & Body", "Animals & Nature", "Food & Drink",
                                     "Travel & Places", "Activities", "Objects", "Symbols", "Flags"}));
        // The smileys group starts with U+1F600, the same first emoji as in the sample.
        QCOMPARE(categories[0].emojis.first(), QStringLiteral("\U0001F600"));
        QVERIFY(total > 1500);
    }

    void recentsAreKeptLatestFirst()
    {
        const QString path = recentsPath("recents.txt");
        {
            // The inner block ends this plugin's life before a second one opens the same path, so
            // the second sees only what reached the file.
            LinuxEmojiPickerPlugin plugin(QString(), path);
            QVERIFY(plugin.recents().isEmpty());
            // The second argument is the limit on how many recents are kept.
            plugin.addRecent(QStringLiteral("a"), 28);
            plugin.addRecent(QStringLiteral("b"), 28);
            plugin.addRecent(QStringLiteral("a"), 28); // moves to the front, once
            QCOMPARE(plugin.recents(), (QStringList{"a", "b"}));
            // After "a" and "b", forty more distinct entries are added, 0 to 39, making 42 in all.
            // The limit of 28 keeps the latest 28, "39" down to "12", and drops "a", "b" and "0"
            // to "11".
            for (int i = 0; i < 40; ++i)
                plugin.addRecent(QString::number(i), 28);
            QCOMPARE(plugin.recents().size(), 28);
            QCOMPARE(plugin.recents().first(), QStringLiteral("39"));
            QCOMPARE(plugin.recents().last(), QStringLiteral("12"));
            // Added to a full list, this joined sequence goes first and "12" falls off, so the
            // size stays 28.
            plugin.addRecent(QStringLiteral("\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1"), 28);
        }
        // Another run reads them back.
        LinuxEmojiPickerPlugin again(QString(), path);
        // Read back in a new plugin, the list still holds 28 entries, with the sequence first as
        // one whole entry.
        QCOMPARE(again.recents().size(), 28);
        QCOMPARE(again.recents().first(), QStringLiteral("\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1"));
    }

    void panelOpensOnRecentsAndReportsTheChoice()
    {
        // The plugin is shared, so the test can still read its recents after the panel records a
        // choice.
        auto plugin = std::make_shared<LinuxEmojiPickerPlugin>(QString(), recentsPath("panel.txt"));
        EmojiPicker panel({}, plugin);
        panel.resize(720, 180);
        panel.show();
        // The height stays 180 after showing, as resized.
        QCOMPARE(panel.height(), 180);
        // At width 720 the grid lays out 18 columns.
        QCOMPARE(panel.grid()->columns(), 18);
        QCOMPARE(panel.currentTab(), 0);
        // Tab 0 is the recents and tabs 1 to 9 are the nine groups, which makes ten.
        QCOMPARE(panel.tabCount(), 10);
        // A new recents file leaves the recents grid empty, and the grid shows its empty text
        // instead.
        QVERIFY(panel.grid()->emojis().isEmpty());
        QCOMPARE(panel.grid()->emptyText(), QStringLiteral("No Recents"));
        // The accessible interface is queried on each call, so the description follows the grid's
        // current content.
        const auto description = [&panel] {
            return QAccessible::queryAccessibleInterface(panel.grid())->text(QAccessible::Description);
        };
        QCOMPARE(description(), QStringLiteral("No Recents"));

        // The spy is made before any click, so it counts every emojiSelected.
        QSignalSpy chosen(&panel, &EmojiPicker::emojiSelected);
        panel.tabButton(1)->click();
        QCOMPARE(panel.currentTab(), 1);
        // Once the grid has emoji, its accessible description is empty.
        QCOMPARE(description(), QString()); // the smileys shown, not "No Recents"
        QCOMPARE(panel.tabName(1), QStringLiteral("Smileys & Emotion"));
        // The cell size is the viewport width divided by 18, rounded down. For example, a
        // 702-pixel viewport gives 39-pixel cells.
        QCOMPARE(panel.grid()->cellSize(), panel.grid()->viewport()->width() / 18);
        // A click on the second cell.
        const QRect second = panel.grid()->cellRect(1);
        // The click goes to the viewport, not the grid widget, at the centre of cell index 1.
        QTest::mouseClick(panel.grid()->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(chosen.size(), 1);
        // The second smiley in the installed file's order is U+1F603.
        QCOMPARE(chosen[0][0].toString(), QStringLiteral("\U0001F603"));
        // A choice made with the mouse is also put into the recents.
        QCOMPARE(plugin->recents(), QStringList{QStringLiteral("\U0001F603")});
        // choose goes through the same path as a click, so U+1F600 is now the latest recent.
        panel.choose(QStringLiteral("\U0001F600"));
        panel.tabButton(0)->click();
        // The recents tab lists latest first: the emoji chosen last leads.
        QCOMPARE(panel.grid()->emojis(), (QStringList{QStringLiteral("\U0001F600"), QStringLiteral("\U0001F603")}));
    }

    // Each row is a key sequence pressed in the grid and the index it must end on. The grid starts
    // at cell 0.
    void gridTakesTheKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("current"); // after the keys (-1: the last)
        QTest::newRow("first at first") << QList<int>{} << 0;
        QTest::newRow("right") << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2;
        // Right goes to cell 1, then Down adds a full row of 18, giving 19.
        QTest::newRow("down a row") << QList<int>{Qt::Key_Right, Qt::Key_Down} << 19;
        // Down goes to 18, Right to 19, Up to 1 and Left to 0.
        QTest::newRow("and back") << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left} << 0;
        // Moves before the first cell stop at 0 rather than wrapping.
        QTest::newRow("nothing before the first") << QList<int>{Qt::Key_Left, Qt::Key_Up} << 0;
        QTest::newRow("end") << QList<int>{Qt::Key_End} << -1;
        // Past the last cell, Right and Down leave the current cell where it is.
        QTest::newRow("nothing after the last") << QList<int>{Qt::Key_End, Qt::Key_Right, Qt::Key_Down} << -1;
        // Two Downs reach 36, then Home goes back to 0.
        QTest::newRow("home") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Home} << 0;
    }

    void gridTakesTheKeyboard()
    {
        // Tab goes from the category tabs to the grid; the arrows move its
        // current cell, which shows the focus mark, and Return chooses it.
        QFETCH(QList<int>, keys);
        QFETCH(int, current);
        auto plugin = std::make_shared<LinuxEmojiPickerPlugin>(QString(), recentsPath("keys.txt"));
        EmojiPicker panel({}, plugin);
        panel.resize(720, 180);
        panel.show();
        // Focus changes and the focus mark need an active window. Without it the focus checks
        // below would fail.
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        EmojiGrid *grid = panel.grid();
        // The category tabs are one stop (the chosen one, as in a tab bar):
        // the arrows go from category to category.
        panel.tabButton(1)->click();
        panel.tabButton(0)->click();
        // Backtab from the grid lands on the current tab's button only, here tab 0.
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.tabButton(0)));
        // An arrow on a tab button changes the category and moves focus to the new tab's button.
        QTest::keyClick(panel.tabButton(0), Qt::Key_Right);
        QCOMPARE(panel.currentTab(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.tabButton(1)));
        // The last index of the smileys group. Being over 60 keeps the rows' moves, up to 36,
        // inside the group.
        const int last = int(grid->emojis().size()) - 1;
        QVERIFY(last > 60);
        // Tab from the current category button goes straight to the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        QTest::keyClick(grid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.tabButton(1)));
        // After the round trip the grid has focus again, ready for the row's keys.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (int key : keys)
            QTest::keyClick(grid, Qt::Key(key));
        // A value of -1 in the data stands for the last cell.
        const int expected = current < 0 ? last : current;
        QCOMPARE(grid->currentIndex(), expected);
        // On the screen, with the focus mark round it.
        const QRect cell = grid->cellRect(expected);
        // The current cell must be scrolled fully into view.
        QVERIFY(grid->viewport()->rect().contains(cell));
        // Two grabs of the same cell, with and without the keyboard-focus-change attribute, must
        // differ. So the focus mark is drawn only after focus came by keyboard.
        const QImage marked = grid->viewport()->grab(cell).toImage();
        panel.setAttribute(Qt::WA_KeyboardFocusChange, false);
        const QImage plain = grid->viewport()->grab(cell).toImage();
        QVERIFY(marked != plain);
        // The attribute is restored so Return below runs under the keyboard-focus state.
        panel.setAttribute(Qt::WA_KeyboardFocusChange, true);

        QSignalSpy chosen(&panel, &EmojiPicker::emojiSelected);
        // Return chooses the current cell. Focus stays on the grid, so more keys can follow.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].toString(), grid->emojis().at(expected));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    }

    void colourEmojiFontIsBuiltIn()
    {
        // The grid's emoji family must be among the fonts the app installs itself.
        QVERIFY(AppFonts::installedFamilies().contains(EmojiGrid::emojiFamily()));
        QFontMetrics metrics(QFont(EmojiGrid::emojiFamily()));
        // It must have glyphs for U+1F600 and for the regional indicator U+1F1EC, one half of a
        // flag pair.
        QVERIFY(metrics.inFontUcs4(0x1F600));
        QVERIFY(metrics.inFontUcs4(0x1F1EC)); // regional indicators: country flags
    }
};

QTEST_MAIN(TestEmoji)
#include "tst_emoji.moc"
