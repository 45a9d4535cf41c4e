// The getting-started page: its fixed texts, the play/pause toggle, the video
// box that follows the window's size, what can be selected, and the answers
// cut after three lines.

#include "ParagraphChecks.h"

#include "pages/GettingStartedPage.h"
#include "pages/GettingStartedPageState.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PlayPauseButton.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// Each private slot runs as one test function, in declaration order, under QTEST_MAIN. A slot
// ending in _data fills the rows that QFETCH reads in the slot of the same name, and that slot
// then runs once per row.
class GettingStartedTest : public QObject
{
    Q_OBJECT

private slots:
    void texts();
    void playButtonToggles();
    void callVideoCompletesAtOnce();
    void videoFollowsWindow_data();
    void videoFollowsWindow();
    void videoFollowsEnclosingWindow();
    void selectableTexts();
    void answersCutAfterThreeLines_data();
    void answersCutAfterThreeLines();
    void pageScrollsAsAWhole();
};

void GettingStartedTest::texts()
{
    // These are the expected texts, character for character. QCOMPARE on a QStringList checks the
    // count, the order and every character, so spelling and trailing blanks all count.
    const QStringList questions = {
        "Q: What does it mean if I ask a question and receive this as a reponse: \"Provided query is not related to "
        "the Ulvo platform's search criteria.",
        "Q: If I close the Ulvo application, will my Ulvo device still monitor my health?",
        "Q: Is my profile information visible to others in the community?",
    };
    const QStringList answers = {
        "A: It means that your question probably does not contain keywords that relate to health. For example, if "
        "your question is: \"What is fostair for?\", try adding the word \"inhaler\" in your question, like so: "
        "\"What is the fostair inhaler for?\"",
        "A: In this version unfortunately no. However the Ulvo device will still monitor your health if the "
        "application is minimized and running in the background.",
        "A: The only information visible to others is your Name, photo, COPD grade and the \"About me\" text. ",
    };
    // The page is not shown. Its texts, labels and entries exist from construction on, without any
    // layout pass.
    GettingStartedPage page;
    QCOMPARE(page.state()->questions(), questions);
    QCOMPARE(page.state()->answers(), answers);
    QCOMPARE(page.state()->questions()[0].count(u'"'), 1); // the quote is never closed
    // The third answer ends with a period and a blank, and the expected text keeps that blank.
    QVERIFY(page.state()->answers()[2].endsWith(QLatin1String(". ")));

    // The heading text also ends with a blank.
    QCOMPARE(page.heading()->text(), QStringLiteral("Frequently Asked Questions (FAQ) "));
    // The loop pairs entries, question labels and answer labels by index, so the three lists must
    // share one order.
    QCOMPARE(page.entries().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(page.questionLabels()[i]->text(), questions[i]);
        QCOMPARE(page.answerLabels()[i]->text(), answers[i]);
        // Each answer is capped at three lines; answersCutAfterThreeLines checks how the cap is
        // drawn.
        QCOMPARE(page.answerLabels()[i]->maxLines(), 3);
        QVERIFY(page.entries()[i]->isAncestorOf(page.questionLabels()[i]));
        QVERIFY(page.entries()[i]->isAncestorOf(page.answerLabels()[i]));
        // The pointing-hand cursor is checked on the entry and on its question label separately.
        QCOMPARE(page.entries()[i]->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(page.questionLabels()[i]->cursor().shape(), Qt::PointingHandCursor);
    }
}

void GettingStartedTest::playButtonToggles()
{
    GettingStartedPage page;
    // The page is sized and exposed first, because the click below aims at the button's centre,
    // which needs real geometry and a window on screen.
    page.resize(1250, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    GettingStartedPageState *state = page.state();
    PlayPauseButton *button = page.playButton();
    // The spy is created after show, so it counts only the signals the clicks cause: one per
    // click.
    QSignalSpy redraws(state, &GettingStartedPageState::changed);

    struct Step
    {
        // 0 is paused and 1 is playing, as the state reports it.
        int isPlaying;
        PlayIcon icon;
    };
    // Opens paused with the play icon; each press flips it.
    const QList<Step> steps = {{0, PlayIcon::Play}, {1, PlayIcon::Pause}, {0, PlayIcon::Play}, {1, PlayIcon::Pause}};
    // Step 0 is the state before any click. Step i follows i clicks, so it expects i changed
    // signals.
    for (int i = 0; i < steps.size(); ++i) {
        if (i > 0)
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(state->isPlaying(), steps[i].isPlaying);
        QCOMPARE(state->playIcon(), steps[i].icon);
        // The button's own flag reads playing exactly when the state offers the Pause icon.
        QCOMPARE(button->isPlaying(), steps[i].icon == PlayIcon::Pause);
        QCOMPARE(redraws.size(), i);
    }

    // A new page starts paused again.
    GettingStartedPage again;
    // The first page ends playing after three clicks, yet the new page still reads 0, so the play
    // state belongs to each page.
    QCOMPARE(again.state()->isPlaying(), 0);
    QVERIFY(!again.playButton()->isPlaying());
}

void GettingStartedTest::callVideoCompletesAtOnce()
{
    GettingStartedPageState state;
    QVERIFY(state.isVideoReady()); // started by the constructor, already done
    QCoro::Task<> task = state.callVideo();
    // The task is already finished when callVideo returns, before any event loop has run.
    QVERIFY(task.isReady());
    // waitFor takes the finished task and returns at once; the play state stays at 0.
    QCoro::waitFor(std::move(task));
    QCOMPARE(state.isPlaying(), 0);
}

void GettingStartedTest::videoFollowsWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("video");
    // The rows agree with width = window width × 10 / 19 and height = window height × 9 / 16, each
    // rounded and each taken from its own side. For example, 1550 × 10 / 19 = 815.8 → 816, and
    // 1000 × 9 / 16 = 562.5 → 563.
    QTest::newRow("start size") << QSize(1550, 800) << QSize(816, 450);
    QTest::newRow("narrow and tall") << QSize(760, 1000) << QSize(400, 563);
    QTest::newRow("wide and low") << QSize(1900, 480) << QSize(1000, 270);
    QTest::newRow("small") << QSize(640, 480) << QSize(337, 270);
}

void GettingStartedTest::videoFollowsWindow()
{
    QFETCH(QSize, window);
    QFETCH(QSize, video);
    // The static videoSizeFor is checked on the window size alone; the shown page must then reach
    // the same size.
    QCOMPARE(GettingStartedPage::videoSizeFor(window), video);

    GettingStartedPage page;
    // The page is shown at another size first, so that resize(window) is a change the page has to
    // follow.
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.resize(window);
    // The size is polled, since it reaches the video box through resize events.
    QTRY_COMPARE(page.videoArea()->size(), video);

    // The button floats over the lower left corner, inside the box.
    const QRect button = page.playButton()->geometry();
    QVERIFY(page.videoArea()->rect().contains(button));
    QVERIFY(button.left() < page.videoArea()->width() / 4);
    QVERIFY(button.bottom() > page.videoArea()->height() * 3 / 4);
    QVERIFY(page.playButton()->isVisible());
}

void GettingStartedTest::videoFollowsEnclosingWindow()
{
    // Inside the home screen the box still measures the whole window, not
    // the content area next to the side menu.
    QWidget window;
    // With no margins, the page gets the window width less the 300 px menu.
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto *menu = new QWidget;
    menu->setFixedWidth(300);
    row->addWidget(menu);
    auto *page = new GettingStartedPage;
    row->addWidget(page);
    window.resize(1550, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The box gets the same 816 × 450 as the "start size" row, although the page itself is 300 px
    // narrower.
    QTRY_COMPARE(page->videoArea()->size(), QSize(816, 450));

    window.resize(1200, 700);
    // After the window resizes, the box follows videoSizeFor of the window's new size.
    QTRY_COMPARE(page->videoArea()->size(), GettingStartedPage::videoSizeFor(QSize(1200, 700)));
}

void GettingStartedTest::selectableTexts()
{
    GettingStartedPage page;
    page.resize(1250, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The heading and the three questions are the selectable texts; the answers are checked
    // separately below.
    QList<QLabel *> selectable = page.questionLabels();
    selectable.prepend(page.heading());
    for (QLabel *label : selectable) {
        // A QVERIFY inside the helper returns only from the helper. Its failure is therefore read
        // here, and it stops the loop.
        checkParagraphKeepsItsHints(label);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // QLabel's own context menu (Copy, Select All) is kept.
        QCOMPARE(label->contextMenuPolicy(), Qt::DefaultContextMenu);
        // setSelection takes a start and a length, so this selects the whole text, which must then
        // read back whole.
        label->setSelection(0, int(label->text().size()));
        QCOMPARE(label->selectedText(), label->text());
    }
    for (MaxLinesLabel *answer : page.answerLabels()) {
        // The answers are not QLabels, hold no QLabel child, and take no focus, unlike the
        // selectable texts above.
        QVERIFY(!qobject_cast<QLabel *>(answer));
        QCOMPARE(answer->focusPolicy(), Qt::NoFocus);
        QVERIFY(answer->findChildren<QLabel *>().isEmpty());
    }
}

void GettingStartedTest::answersCutAfterThreeLines_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cut");
    // The row columns are the page width, the index of the answer, and whether its last line must
    // end in an ellipsis.
    QTest::newRow("narrow, long answer") << 420 << 0 << true;
    QTest::newRow("narrow, other answer") << 360 << 1 << true;
    QTest::newRow("wide, long answer") << 1600 << 0 << false;
    QTest::newRow("wide, short answer") << 1600 << 2 << false;
}

void GettingStartedTest::answersCutAfterThreeLines()
{
    QFETCH(int, width);
    QFETCH(int, answer);
    QFETCH(bool, cut);

    GettingStartedPage page;
    page.resize(width, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MaxLinesLabel *label = page.answerLabels()[answer];
    // This waits until layout gives the label a width inside the page's own width.
    QTRY_VERIFY(label->width() > 0 && label->width() < width);

    // These are the lines of the text wrapped as drawn at the label's current width: at most
    // three.
    const QStringList lines = label->linesForWidth(label->width());
    QVERIFY(lines.size() <= 3);
    const QFontMetrics metrics(label->font());
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    // QChar(0x2026) is the horizontal ellipsis. The last line ends in it exactly when the answer
    // is cut.
    QCOMPARE(lines.last().endsWith(QChar(0x2026)), cut);
    if (cut) {
        QCOMPARE(lines.size(), 3);
        // A cut answer is exactly three line spacings tall.
        QCOMPARE(label->height(), 3 * metrics.lineSpacing());
    } else {
        // An uncut answer loses nothing. The lines, joined with blanks, equal the text once
        // simplified() has folded the whitespace, since the blanks at line breaks may be dropped.
        QCOMPARE(lines.join(u' ').simplified(), label->text().simplified());
    }
}

void GettingStartedTest::pageScrollsAsAWhole()
{
    GettingStartedPage page;
    // At 420 px high the entries overflow, so the page must scroll.
    page.resize(900, 420);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QScrollBar *bar = page.scrollArea()->verticalScrollBar();
    // A positive maximum means there is content to scroll.
    QTRY_VERIFY(bar->maximum() > 0);
    // The last divider is reachable at the end.
    bar->setValue(bar->maximum());
    QWidget *last = page.entries().last();
    // This is the bottom edge of the last entry in viewport coordinates. If it is at or above the
    // viewport's height, the entry is fully in view at the end.
    const QPoint bottom = last->mapTo(page.scrollArea()->viewport(), QPoint(0, last->height()));
    QVERIFY(bottom.y() <= page.scrollArea()->viewport()->height());

    // The page is now tall enough for everything, so the bar's maximum falls to 0.
    page.resize(1550, 2400);
    QTRY_COMPARE(bar->maximum(), 0);
}

// QTEST_MAIN builds the application and runs each slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(GettingStartedTest)
#include "tst_gettingstarted.moc"
