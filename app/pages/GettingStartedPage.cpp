/*
 * Builds a scrolling page with a gradient video box, a play/pause button pinned over the box's
 * lower left corner, a heading, and one entry per question. The page puts an event filter on its
 * top-level window and on the video box. A window resize sets the box's size from the window's
 * size, and a box resize moves the button. A click on the button goes to the state's toggle(),
 * whose changed signal runs redraw() to set the button's icon. Each entry's widget and labels are
 * appended to three parallel lists in question order.
 */
#include "pages/GettingStartedPage.h"

#include "pages/GettingStartedPageState.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/ParagraphLabel.h"
#include "widgets/PlayPauseButton.h"
#include "widgets/WidgetStyle.h"
#include "widgets/PageStyle.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Left and right margin of the content column; the top (28) and bottom (40) margins are set
// inline.
constexpr int kPageMargin = 32;
// Gap between the play button and the video box's left and bottom edges.
constexpr int kButtonInset = 16;

QColor headingColour() { return QColor::fromRgba(0xFF202962); }
QColor questionColour() { return QColor::fromRgba(0xFF23284A); }
QColor answerColour() { return QColor::fromRgba(0xFF5E6378); }

// Sets both WindowText and Text, so the colour holds whichever of the two roles the widget paints
// its text with.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace

// m_video and m_heading start without a parent and are reparented when added to the column. The
// button is a child of m_video rather than of the layout, so placePlayButton() positions it by
// hand.
GettingStartedPage::GettingStartedPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new GettingStartedPageState(this))
    , m_scroll(new QScrollArea(this))
    , m_video(new QWidget)
    , m_playButton(new PlayPauseButton(m_video))
    , m_heading(new ParagraphLabel(QStringLiteral("Frequently Asked Questions (FAQ) ")))
{
    setObjectName(QStringLiteral("gettingStartedPage"));
    AccessibleWidgets::setRole(m_scroll, QAccessible::Pane, QStringLiteral("Getting Started"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    m_scroll->setFrameShape(QFrame::NoFrame);
    // Resizable content follows the viewport's width, so wrapped labels reflow and only extra
    // height scrolls.
    m_scroll->setWidgetResizable(true);
    PageStyle::applyScrollBars(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(true);
    QPalette background = m_scroll->viewport()->palette();
    background.setColor(QPalette::Window, Qt::white);
    m_scroll->viewport()->setPalette(background);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("gettingStartedContent"));
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, 28, kPageMargin, 40);
    column->setSpacing(0);

    // The video box: no source yet, so a dark screen-like surface.
    m_video->setObjectName(QStringLiteral("videoArea"));
    m_video->setAttribute(Qt::WA_StyledBackground);
    m_video->setStyleSheet(QStringLiteral(
        "#videoArea { border-radius: 14px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #2F3561, stop:1 #171A33); }"));
    // The filter catches the box's resizes so the button can follow its new height.
    m_video->installEventFilter(this);
    column->addWidget(m_video, 0, Qt::AlignLeft);

    m_playButton->setObjectName(QStringLiteral("playButton"));
    // Click → toggle() → changed → redraw(): the icon changes only through the state, never
    // directly from the click.
    connect(m_playButton, &QAbstractButton::clicked, m_state, &GettingStartedPageState::toggle);
    connect(m_state, &GettingStartedPageState::changed, this, &GettingStartedPage::redraw);

    column->addSpacing(36);
    m_heading->setObjectName(QStringLiteral("faqHeading"));
    m_heading->setFont(WidgetStyle::inter(26, QFont::DemiBold));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTextColour(m_heading, headingColour());
    column->addWidget(m_heading);
    column->addSpacing(12);

    const QStringList &questions = m_state->questions();
    const QStringList &answers = m_state->answers();
    // value(i) gives an empty answer to a question that has none, and answers beyond the question
    // count are never shown.
    for (qsizetype i = 0; i < questions.size(); ++i)
        column->addWidget(makeEntry(questions.at(i), answers.value(i)));
    // The stretch takes leftover height, so the entries stay at the top when the viewport is
    // taller than the content.
    column->addStretch(1);

    m_scroll->setWidget(content);
    // Brings the button in line with the state's starting icon before any click.
    redraw();
}

// Appends to m_entries, m_questionLabels and m_answerLabels, so index i in each belongs to
// questions()[i].
QWidget *GettingStartedPage::makeEntry(const QString &question, const QString &answer)
{
    auto *entry = new QWidget;
    entry->setObjectName(QStringLiteral("faqEntry"));
    // Only the cursor tells that the entry is there: no highlight, no action.
    entry->setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(entry);
    // The 18-pixel top margin is the gap above each question, including the first, which follows
    // the heading's 12-pixel spacing.
    column->setContentsMargins(0, 18, 0, 0);
    column->setSpacing(8);

    auto *questionLabel = new ParagraphLabel(question);
    questionLabel->setObjectName(QStringLiteral("faqQuestion"));
    questionLabel->setFont(WidgetStyle::inter(19, QFont::DemiBold));
    questionLabel->setTextFormat(Qt::PlainText);
    questionLabel->setWordWrap(true);
    // Selectable, with Copy and Select All in its context menu.
    questionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    questionLabel->setCursor(Qt::PointingHandCursor);
    setTextColour(questionLabel, questionColour());
    column->addWidget(questionLabel);

    auto *answerLabel = new MaxLinesLabel(answer, 3);
    answerLabel->setObjectName(QStringLiteral("faqAnswer"));
    answerLabel->setFont(WidgetStyle::inter(15, QFont::Light));
    setTextColour(answerLabel, answerColour());
    column->addWidget(answerLabel);

    column->addSpacing(10);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("faqDivider"));
    divider->setFrameShape(QFrame::NoFrame);
    // A one-pixel strip whose palette Window colour, painted by auto-fill, draws the line.
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, QColor::fromRgba(0xFFE2E4EE));
    divider->setPalette(line);
    column->addWidget(divider);

    m_entries.append(entry);
    m_questionLabels.append(questionLabel);
    m_answerLabels.append(answerLabel);
    return entry;
}

QSize GettingStartedPage::videoSizeFor(const QSize &windowSize)
{
    // lround rounds halves away from zero. For a 1900×1080 window, the box is 1900/1.9 = 1000 wide
    // and 1080×9/16 = 607.5 → 608 high.
    return {int(std::lround(windowSize.width() / 1.9)), int(std::lround(windowSize.height() * 9.0 / 16.0))};
}

bool GettingStartedPage::event(QEvent *event)
{
    // A new parent can put the page in another top-level window, so the filter is moved there.
    if (event->type() == QEvent::ParentChange)
        watchWindow();
    return QWidget::event(event);
}

void GettingStartedPage::showEvent(QShowEvent *event)
{
    // Also sizes the box on first show, when the page's final window is known.
    watchWindow();
    QWidget::showEvent(event);
}

// m_watchedWindow is a QPointer, so a destroyed window reads as null and is not unhooked. The size
// is recomputed even when the window is unchanged.
void GettingStartedPage::watchWindow()
{
    QWidget *current = window();
    if (m_watchedWindow != current) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = current;
        current->installEventFilter(this); // also when the page is its own window
    }
    updateVideoSize();
}

bool GettingStartedPage::eventFilter(QObject *watched, QEvent *event)
{
    // Window resizes resize the box, and box resizes move the button. The base call lets every
    // event continue to its target.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        updateVideoSize();
    else if (watched == m_video && event->type() == QEvent::Resize)
        placePlayButton();
    return QWidget::eventFilter(watched, event);
}

void GettingStartedPage::updateVideoSize()
{
    const QSize size = videoSizeFor(window()->size());
    // Checking the minimum too catches a box that already has the right size but not yet the fixed
    // constraint.
    if (m_video->size() != size || m_video->minimumSize() != size)
        m_video->setFixedSize(size);
    placePlayButton();
}

void GettingStartedPage::placePlayButton()
{
    // Over the lower left corner, a little inside it.
    m_playButton->move(kButtonInset, qMax(0, m_video->height() - kButtonInset - m_playButton->height()));
    m_playButton->raise();
}

void GettingStartedPage::redraw()
{
    // The button shows "playing" exactly when the state's icon is Pause.
    m_playButton->setPlaying(m_state->playIcon() == PlayIcon::Pause);
}
