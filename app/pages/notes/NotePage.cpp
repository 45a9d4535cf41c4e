/*
 * Builds the notes page on top of NotePageState: a search header over a scroll area whose content
 * is rebuilt from the state's list value, plus a dialog for one note. The state's changed signal
 * shows or hides the search field, listChanged rebuilds the list, busyChanged keeps the open
 * card's Save button in step, and the alert and dialog signals open or close overlays. A row click
 * only asks the state to open the note. showDialogFunc builds the NoteCard and its OverlayDialog
 * only when the state answers with noteDialogRequested. m_dialog and m_card are QPointers, so they
 * read null once the dialog is gone.
 */
#include "pages/notes/NotePage.h"

#include "pages/notes/NoteCard.h"
#include "pages/notes/NotePageState.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AlertDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/Error.h"
#include "widgets/GrowingTextField.h"
#include "widgets/Loading.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/Navigator.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PageStyle.h"
#include "widgets/PlainLabel.h"
#include "widgets/PrimaryButton.h"
#include "widgets/SearchHeader.h"
#include "widgets/WidgetStyle.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

const QColor kNotesInk = QColor::fromRgba(0xFF1F2A56);
const QColor kNotesMuted = QColor::fromRgba(0xFF8A94B0);

// One note of the list: its title, its text (at most 3 lines) and its date,
// over a thin line; the whole row opens the note.
class NoteRow : public QAbstractButton
{
public:
    // The button has no text of its own, so its accessible name is the note's title, or empty when
    // the note has none.
    NoteRow(const ListNotes &note, QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(note.note_title.value_or(QString()));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 14, 24, 14);
        column->setSpacing(4);
        PlainLabel *title = plainLabel(note.note_title.value_or(QString()), WidgetStyle::inter(16, QFont::Bold), kNotesInk,
                                       this);
        title->setObjectName(QStringLiteral("noteRowTitle"));
        auto *content = new MaxLinesLabel(note.note_content.value_or(QString()), 3, this);
        content->setObjectName(QStringLiteral("noteRowContent"));
        content->setFont(WidgetStyle::inter(14));
        QPalette palette = content->palette();
        palette.setColor(QPalette::WindowText, kNotesInk);
        content->setPalette(palette);
        PlainLabel *date = plainLabel(NotePageState::rowDate(note.note_date), WidgetStyle::inter(12), kNotesMuted, this);
        date->setObjectName(QStringLiteral("noteRowDate"));
        // Each label lets mouse events through, so a press anywhere on the row reaches the button
        // and fires clicked.
        for (QWidget *child : {static_cast<QWidget *>(title), static_cast<QWidget *>(content),
                               static_cast<QWidget *>(date)}) {
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->addWidget(child);
        }
    }

    // Size follows the layout; heightForWidth lets wrapped content make the row taller as the list
    // gets narrower.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The hover fill is painted first. The divider is then drawn on the last pixel row, inset
        // 24 on each side to match the layout margins: a row 400 wide gets a line from x 24 that
        // is 352 long.
        if (underMouse())
            painter.fillRect(rect(), QColor::fromRgba(0xFFF6F7FA));
        painter.fillRect(QRect(24, height() - 1, width() - 48, 1), QColor::fromRgba(0xFFE3E6EE));
        if (AppStyle::showsFocusMark(this))
            AppStyle::paintFocusMark(painter, QRectF(rect()).adjusted(8, 2, -8, -2), 8);
    }
    // Enter and leave repaint the row, so the hover fill in paintEvent follows the pointer.
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }
};

} // namespace

// m_header takes the state's searchController. This works only because m_state is declared, and so
// built, before m_header.
NotePage::NotePage(QWidget *parent)
    : QWidget(parent)
    , m_state(new NotePageState(this))
    , m_header(new SearchHeader(QStringLiteral("Note"), &m_state->searchController, this))
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("NotePage"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    connect(m_header, &SearchHeader::searchEdited, m_state, &NotePageState::textChange);
    connect(m_header, &SearchHeader::searchToggled, m_state, &NotePageState::toggleSearch);

    m_scroll->setObjectName(QStringLiteral("noteList"));
    AccessibleWidgets::setRole(m_scroll, QAccessible::List, QStringLiteral("Notes"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageStyle::applyScrollBars(m_scroll);
    // Lets the list be scrolled by dragging with the left mouse button.
    QScroller::grabGesture(m_scroll->viewport(), QScroller::LeftMouseButtonGesture);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_scroll, 1);

    connect(m_state, &NotePageState::changed, this, &NotePage::redraw);
    connect(m_state, &NotePageState::listChanged, this, &NotePage::redrawList);
    // Only an open card is updated; a card built later reads isSaving itself.
    connect(m_state, &NotePageState::busyChanged, this, [this] {
        if (m_card)
            m_card->saveButton()->setLoading(m_state->isSaving());
    });
    connect(m_state, &NotePageState::alertRequested, this, [this](const QString &message) {
        // The alert's button closes it through the navigator's "dialog" route.
        showAlertDialog(this, message, [] { Navigator::popRoot(QStringLiteral("dialog")); });
    });
    connect(m_state, &NotePageState::noteDialogRequested, this, &NotePage::showDialogFunc);
    connect(m_state, &NotePageState::noteDialogCloseRequested, this, [this] {
        if (m_dialog)
            m_dialog->dismiss();
    });
    // Before the bloc's first value the list value is empty, so redrawList leaves the area without
    // content.
    redraw();
    redrawList();
}

NotePage::~NotePage() = default;

void NotePage::redraw()
{
    m_header->setSearchVisible(m_state->isSearchVisible());
}

// Rebuilds the whole area for each value. LOADING and ERROR get their views. Any other status gets
// a column built from notes(), which is empty unless the value is COMPLETED. With no value at all
// the area is left with no content.
void NotePage::redrawList()
{
    const auto &value = m_state->listValue();
    // The rows list is cleared before the old content goes, so rows() never returns rows that are
    // about to be deleted.
    m_rows.clear();
    QWidget *content = nullptr;
    if (value && value->status() == Status::LOADING) {
        content = new Loading(value->message());
    } else if (value && value->status() == Status::ERROR) {
        content = new Error(value->message(), [this] { m_state->retry(); });
    } else if (value) {
        content = new QWidget;
        content->setObjectName(QStringLiteral("noteRows"));
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 12);
        column->setSpacing(0);
        for (const ListNotes &note : m_state->notes()) {
            auto *row = new NoteRow(note, content);
            row->setObjectName(QStringLiteral("noteRow"));
            // The note is captured by value. A click is ignored while a dialog is open, so a
            // second tap cannot ask for another note.
            connect(row, &QAbstractButton::clicked, this, [this, note] {
                if (!m_dialog)
                    m_state->openNote(note);
            });
            column->addWidget(row);
            m_rows.append(row);
        }
        // The stretch keeps a short list at the top.
        column->addStretch();
    }
    // The previous content is taken out of the area and deleted once control returns to the event
    // loop.
    if (m_content)
        m_scroll->takeWidget()->deleteLater();
    m_content = content;
    if (content)
        m_scroll->setWidget(content);
}

void NotePage::showDialogFunc(const NoteDetail &detail)
{
    // Returns early so that m_dialog and m_card keep pointing at the open dialog.
    if (m_dialog)
        return; // one note at a time
    auto *card = new NoteCard(detail, *m_state);
    // A save that is already under way shows on the new card at once.
    card->saveButton()->setLoading(m_state->isSaving());
    // The content field may take a third of the window, but never less than 240: a window 900 wide
    // gives 300, a window 600 wide gives 240.
    card->contentField()->setMaximumWidth(qMax(240, window()->width() / 3));
    // The panel is a fixed width wide and as tall as the card's own size hint.
    auto *dialog = new OverlayDialog(card, QSize(NoteCard::panelWidth, card->sizeHint().height()));
    dialog->setAccessibleName(QStringLiteral("Note"));
    m_dialog = dialog;
    m_card = card;
    // Closed without saving by a click outside the card (the side menu's
    // strip included) or Escape; the card's own background keeps it open, so
    // that a stray click loses no edit.
    dialog->setUndimmedLeft(qMax(0, mapTo(window(), QPoint(0, 0)).x()));
    dialog->setCloseOnTapOutside(true);
    dialog->setCloseOnEscape(true);
    connect(dialog, &OverlayDialog::stripTapped, dialog, [dialog] { dialog->dismiss(); });
    // The detail is the one the dialog opened with. The state reads the edited texts from its
    // controllers and asks for the dialog to close only after a successful save.
    connect(card, &NoteCard::saveRequested, this, [this, detail] { m_state->save(detail); });
    dialog->open(this);
}
