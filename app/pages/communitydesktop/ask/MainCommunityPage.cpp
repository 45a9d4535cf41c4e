/*
 * Builds the Ask page from top to bottom: a disclaimer frame, a gap, the question field with
 * microphone and search button, waiting dots, an answer box and an error line.
 * MainCommunityPageState owns the question, answer, waiting and error state; the page forwards
 * Enter and the search click to ask() and rebuilds its view in redraw on each changed signal.
 * redraw shows at most one thing below the field, in the order answer, waiting, error, and shrinks
 * the gap above the field while an answer shows. The question text is mirrored both ways between
 * the line edit and the state's text controller.
 */
#include "pages/communitydesktop/ask/MainCommunityPage.h"
#include "widgets/AccessibleWidgets.h"

#include "pages/communitydesktop/ask/MainCommunityPageState.h"
#include "widgets/FocusRing.h"
#include "widgets/GlyphIcon.h"
#include "widgets/IconButton.h"
#include "widgets/ParagraphLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/ScrollingText.h"
#include "widgets/WaitingDotsAnimation.h"
#include "widgets/WidgetStyle.h"
#include "widgets/WindowOverlay.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These are the two heights of m_gap, which fieldOffset reports.
constexpr int kLowerOffset = 110; // above the field while no answer shows
constexpr int kUpperOffset = 24;  // once an answer shows

} // namespace

QString MainCommunityPage::disclaimerText()
{
    return QStringLiteral("Disclaimer: Important Notice Regarding Usage of the \"Ask a COPD question\" feature. ")
        + QStringLiteral("\n \n")
        + QStringLiteral(
               "While we have safeguards in place, our \"Ask a COPD question\" tool may occasionally provide "
               "inaccurate or misleading information. It should not be regarded as personalized medical advice or "
               "relied upon for decisions regarding your health or well-being. For medical advice, diagnosis, or "
               "treatment, please consult a qualified healthcare professional who can assess your specific "
               "circumstances and offer appropriate guidance.");
}

MainCommunityPage::MainCommunityPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new MainCommunityPageState(this))
{
    setObjectName(QStringLiteral("MainCommunityPage"));
    setAccessibleName(QStringLiteral("Ask"));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("askDisclaimerFrame"));
    frame->setStyleSheet(QStringLiteral(
        "#askDisclaimerFrame { border: 1px solid #C9CDE3; border-radius: 8px; background: #F7F8FC; }"));
    // The disclaimer can be selected by mouse and keyboard, so it can be copied.
    m_disclaimer =
        new ParagraphLabel(disclaimerText(), WidgetStyle::inter(13), QColor::fromRgba(0xFF4A4F6A), frame);
    m_disclaimer->setObjectName(QStringLiteral("askDisclaimer"));
    m_disclaimer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(16, 12, 16, 12);
    frameLayout->addWidget(m_disclaimer);

    m_gap = new QWidget(this);
    m_gap->setFixedHeight(kLowerOffset);

    auto *fieldBox = new QFrame(this);
    fieldBox->setObjectName(QStringLiteral("askFieldBox"));
    fieldBox->setStyleSheet(QStringLiteral(
        "#askFieldBox { background: white; border: 1px solid #C9CDE3; border-radius: 24px; }"));
    fieldBox->setFixedHeight(50);
    m_question = new QLineEdit(fieldBox);
    m_question->setObjectName(QStringLiteral("askQuestion"));
    m_question->setPlaceholderText(QStringLiteral("Ask a Health Related Question..."));
    m_question->setFrame(false);
    m_question->setFont(WidgetStyle::inter(15));
    m_question->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #444C85; }"));
    // The focus ring follows the rounded field box, not the borderless line edit.
    FocusRing::setFrame(m_question, fieldBox, 24);
    // The page filters the field's keys so that Enter asks.
    m_question->installEventFilter(this);
    auto *microphone = new QLabel(fieldBox);
    microphone->setObjectName(QStringLiteral("askMicrophone"));
    microphone->setPixmap(GlyphIcon::pixmap(Glyph::Microphone, 24, QColor::fromRgba(0xFF8A8FB3), devicePixelRatioF()));
    m_search = new IconButton(QStringLiteral(":/assets/images/search.png"), QSize(26, 26), fieldBox);
    m_search->setObjectName(QStringLiteral("askSearch"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    auto *fieldLayout = new QHBoxLayout(fieldBox);
    fieldLayout->setContentsMargins(22, 4, 16, 4);
    fieldLayout->setSpacing(12);
    fieldLayout->addWidget(m_question, 1);
    fieldLayout->addWidget(microphone);
    fieldLayout->addWidget(m_search);

    // The dots come from a helper and are then reparented to the page so the page owns them.
    m_dots = waitingDotsAnimation();
    m_dots->setParent(this);

    m_answerBox = new QFrame(this);
    m_answerBox->setObjectName(QStringLiteral("askAnswerBox"));
    m_answerBox->setStyleSheet(QStringLiteral(
        "#askAnswerBox { background: white; border: 1px solid #E1E4F0; border-radius: 10px; }"));
    m_answerText = new ScrollingText(maxAnswerLines, m_answerBox);
    m_answerText->setObjectName(QStringLiteral("askAnswer"));
    m_answerText->setAccessibleName(QStringLiteral("Answer"));
    // The answer is an alert from the start, so a screen reader acts on it when it becomes shown.
    AccessibleWidgets::alert(m_answerText);
    m_answerText->setFont(WidgetStyle::inter(15));
    m_answerText->setTextColour(QColor::fromRgba(0xFF2E3352));
    auto *answerLayout = new QVBoxLayout(m_answerBox);
    answerLayout->setContentsMargins(20, 16, 20, 16);
    answerLayout->addWidget(m_answerText, 0, Qt::AlignTop);
    answerLayout->addStretch(1);

    m_error = plainLabel(QString(), WidgetStyle::inter(14), WidgetStyle::errorRed(), this);
    m_error->setObjectName(QStringLiteral("askError"));
    m_error->setWordWrap(true);
    AccessibleWidgets::alert(m_error);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 28, 40, 28);
    layout->setSpacing(0);
    layout->addWidget(frame);
    layout->addWidget(m_gap);
    layout->addWidget(fieldBox);
    layout->addSpacing(18);
    layout->addWidget(m_dots, 0, Qt::AlignHCenter);
    layout->addWidget(m_answerBox);
    layout->addWidget(m_error);
    layout->addStretch(1);

    connect(m_search, &IconButton::clicked, m_state, &MainCommunityPageState::ask);
    connect(m_state, &MainCommunityPageState::changed, this, &MainCommunityPage::redraw);
    // The field and the state's text follow each other.
    connect(m_question, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_state->questionController.setText(text); });
    connect(&m_state->questionController, &TextEditingController::changed, this, [this] {
        // Only a differing text is written, so a controller change that matches what the user
        // typed does not reset the field and its cursor.
        if (m_question->text() != m_state->questionController.text())
            m_question->setText(m_state->questionController.text());
    });
    // The first redraw sets every visibility and the gap before the page is first shown.
    redraw();
}

int MainCommunityPage::fieldOffset() const
{
    return m_gap->height();
}

bool MainCommunityPage::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the line edit does; returning true keeps Enter from reaching
    // it.
    if (watched == m_question && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Every press of Enter asks, auto-repeats included.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_state->ask();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainCommunityPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // the window shown again, not the page opened
    // The page is there to type a question: the keyboard starts in the
    // field however the page was opened (after the menu that opened it has
    // drawn itself anew), unless a dialog has the keyboard.
    QTimer::singleShot(0, m_question, [this] {
        if (isVisible() && !WindowOverlay::modalShownOver(this))
            m_question->setFocus(Qt::OtherFocusReason);
    });
}

void MainCommunityPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The answer box height depends on the window's height, so it is set again on each resize of
    // the page.
    updateAnswerBox();
}

void MainCommunityPage::redraw()
{
    const QString &answer = m_state->answer();
    // An answer wins even while the state is still waiting or has an error message.
    if (!answer.isEmpty())
        m_below = Below::Answer;
    else if (m_state->isWaiting())
        m_below = Below::Waiting;
    else if (!m_state->errorMessage().isEmpty())
        m_below = Below::Error;
    else
        m_below = Below::Nothing;

    m_answerText->setText(answer);
    m_error->setText(m_state->errorMessage());
    m_search->setBusy(m_state->isAsking());
    m_dots->setVisible(m_below == Below::Waiting);
    m_answerBox->setVisible(m_below == Below::Answer);
    m_error->setVisible(m_below == Below::Error);
    // The field moves up from 110 to 24 pixels below the disclaimer when an answer shows, making
    // room for it.
    m_gap->setFixedHeight(m_below == Below::Answer ? kUpperOffset : kLowerOffset);
    updateAnswerBox();

    // A new answer or error is told as it shows (the keyboard stays in the
    // question field): both are alerts from the start (a reader acts on an
    // alert becoming shown); the Alert event is for other bridges.
    const QString announced = m_below == Below::Answer ? answer
        : m_below == Below::Error                      ? m_state->errorMessage()
                                                       : QString();
    // Comparing with the last announced text keeps redraws for other changes, such as typing, from
    // announcing the same text again; when nothing shows the record empties, so the same answer
    // shown later is announced anew.
    if (announced != m_announced) {
        m_announced = announced;
        QWidget *alert = m_below == Below::Answer ? static_cast<QWidget *>(m_answerText)
            : m_below == Below::Error             ? m_error
                                                  : nullptr;
        if (m_below == Below::Answer)
            m_answerText->setAccessibleDescription(answer);
        if (alert) {
            // Shown anew, though it may have shown an earlier one.
            alert->hide();
            alert->show();
            AccessibleWidgets::alert(alert);
        }
    }
}

void MainCommunityPage::updateAnswerBox()
{
    // Half as high as the window.
    const QWidget *window = this->window();
    // A 500-pixel window gives 250; any window lower than 320 pixels gives the floor of 160.
    m_answerBox->setFixedHeight(qMax(160, (window ? window->height() : height()) / 2));
}
