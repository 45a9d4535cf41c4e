/*
 * Draws one note as a card: a title line with a dots menu, the author line, the note's message
 * clipped to four lines, a growing content field, and a bottom row with the date and a Save
 * button. The title and content widgets are bound to NotePageState's controllers, so edits live in
 * the shared state. On each changed() signal, the card only switches the read-only mode and the
 * styling of those two fields. The menu's Edit calls the state's edit(); Share only closes the
 * menu. Save emits saveRequested for the owner to handle.
 */
#include "pages/notes/NoteCard.h"

#include "pages/chat/AuthorLine.h"
#include "pages/chat/ChatTexts.h"
#include "pages/notes/NotePageState.h"
#include "widgets/AlertDialogs.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/DotsButton.h"
#include "widgets/GrowingTextField.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PopupMenu.h"
#include "widgets/PopupMenuWidget.h"
#include "widgets/PlainLabel.h"
#include "widgets/PrimaryButton.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Opaque colours shared by the icons, the dots button and the muted texts.
const QColor kNoteCardInk = QColor::fromRgba(0xFF1F2A56);
const QColor kNoteCardMuted = QColor::fromRgba(0xFF8A94B0);

// The small pencil and share marks of the menu, drawn.
QIcon noteMenuIcon(bool pencil)
{
    // A 36-pixel pixmap with a scale of 2 gives drawing coordinates from 0 to 18, matching the 18
    // by 18 icon size set in menuItem.
    QPixmap pixmap(QSize(36, 36));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    painter.setPen(QPen(kNoteCardInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (pencil) {
        painter.drawLine(QPointF(4, 14), QPointF(13, 5));
        painter.drawLine(QPointF(13, 5), QPointF(15, 7));
        painter.drawLine(QPointF(15, 7), QPointF(6, 16));
        painter.drawLine(QPointF(6, 16), QPointF(3.5, 16.5));
        // This last segment returns to the first point, which closes the pencil outline.
        painter.drawLine(QPointF(3.5, 16.5), QPointF(4, 14));
    } else {
        // The brush fills the three dots; the two lines join the left dot to both right dots.
        painter.setBrush(kNoteCardInk);
        painter.drawEllipse(QPointF(5, 9), 2, 2);
        painter.drawEllipse(QPointF(13, 4.5), 2, 2);
        painter.drawEllipse(QPointF(13, 13.5), 2, 2);
        painter.drawLine(QPointF(5, 9), QPointF(13, 4.5));
        painter.drawLine(QPointF(5, 9), QPointF(13, 13.5));
    }
    // The painter is ended before the pixmap is wrapped, so the icon holds the finished drawing.
    painter.end();
    return QIcon(pixmap);
}

QPushButton *menuItem(const QString &text, bool pencil, QWidget *parent)
{
    auto *item = new QPushButton(noteMenuIcon(pencil), text, parent);
    // The object name is built from the text, for example "menuEdit" and "menuShare".
    item->setObjectName(QStringLiteral("menu") + text);
    item->setFlat(true);
    item->setCursor(Qt::PointingHandCursor);
    item->setFont(WidgetStyle::inter(14, QFont::Medium));
    item->setIconSize(QSize(18, 18));
    item->setMinimumSize(120, 36);
    item->setStyleSheet(QStringLiteral("QPushButton { color: #1F2A56; border: none; text-align: left;"
                                       " padding: 4px 10px; }"
                                       "QPushButton:hover { background: #EDEFF5; border-radius: 6px; }"));
    return item;
}

} // namespace

// Title and content edit the state's controllers directly, so the card keeps no copy of their
// text.
NoteCard::NoteCard(const NoteDetail &detail, NotePageState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_title(new BoundLineEdit(&state.titleController, QString(), this))
    , m_menuButton(new DotsButton(kNoteCardInk, this))
    , m_content(new GrowingTextField(&state.contentController, QString(), 3, this))
    , m_save(getPrimaryButtonShowLoader(this, QStringLiteral("Save"), [this] { emit saveRequested(); }, false))
{
    setObjectName(QStringLiteral("noteCard"));
    m_title->setObjectName(QStringLiteral("noteTitleField"));
    m_title->setAccessibleName(QStringLiteral("Title"));
    m_title->setFrame(false);
    m_title->setFont(WidgetStyle::inter(20, QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #1F2A56; }"
                                          "QLineEdit:!read-only { background: #F2F3F5; border-radius: 6px; padding: 2px 6px; }"));
    m_menuButton->setObjectName(QStringLiteral("noteMenuButton"));
    connect(m_menuButton, &QToolButton::clicked, this, &NoteCard::openMenu);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 8); // "Save" keeps 12 below itself
    column->setSpacing(14);

    auto *titleLine = new QHBoxLayout;
    titleLine->addWidget(m_title, 1);
    titleLine->addWidget(m_menuButton, 0, Qt::AlignVCenter);
    column->addLayout(titleLine);

    // Formatted once and shown twice: in the author line and in the bottom row.
    const QString date = NotePageState::setDateTimeLocal1(detail.note_date);
    // A missing username shows as an empty name.
    column->addWidget(new AuthorLine(40, detail.photo_url, detail.username.value_or(QString()),
                                     ChatTexts::caption(detail.user_type_name), date, this));

    auto *message = new MaxLinesLabel(detail.message_details.value_or(QString()), 4, this);
    message->setObjectName(QStringLiteral("noteMessage"));
    message->setFont(WidgetStyle::inter(14));
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, kNoteCardMuted);
    message->setPalette(palette);
    column->addWidget(message);

    m_content->setObjectName(QStringLiteral("noteContentField"));
    m_content->setAccessibleName(QStringLiteral("Content"));
    m_content->setFont(WidgetStyle::inter(15));
    column->addWidget(m_content);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    QLabel *bottomDate = plainLabel(date, WidgetStyle::inter(12), kNoteCardMuted, this);
    bottom->addWidget(bottomDate, 0, Qt::AlignVCenter);
    bottom->addSpacing(16);
    m_save->setObjectName(QStringLiteral("noteSave"));
    bottom->addWidget(m_save);
    column->addLayout(bottom);

    connect(&state, &NotePageState::changed, this, &NoteCard::redraw);
    // The content gets focus first and the title last, so focus ends on the title.
    connect(&state, &NotePageState::editFocusRequested, this, [this] {
        m_content->setFocus();
        m_title->setFocus();
    });
    // Applies the state's editable flags before the card is first shown.
    redraw();
}

void NoteCard::redraw()
{
    // The title's stylesheet already switches its background with :!read-only, while the content
    // needs the stylesheet swap below.
    m_title->setReadOnly(!m_state.isTitleEditable());
    m_content->setReadOnly(!m_state.isContentEditable());
    m_content->setStyleSheet(m_state.isContentEditable()
                                 ? QStringLiteral("QPlainTextEdit { background: #F2F3F5; border-radius: 6px; padding: 4px 6px; }")
                                 : QStringLiteral("QPlainTextEdit { background: transparent; }"));
}

void NoteCard::openMenu()
{
    // Built anew on each opening, so the items always start fresh.
    auto *items = new QWidget;
    auto *row = new QVBoxLayout(items);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QPushButton *editItem = menuItem(QStringLiteral("Edit"), true, items);
    QPushButton *shareItem = menuItem(QStringLiteral("Share"), false, items);
    row->addWidget(editItem);
    row->addWidget(shareItem);
    // editItem is captured so that its own popup closes before the state enters editing.
    connect(editItem, &QPushButton::clicked, this, [this, editItem] {
        PopupMenu::closeOf(editItem);
        m_state.edit();
    });
    // With shareItem as the context object, the connection ends together with the item.
    connect(shareItem, &QPushButton::clicked, shareItem, [shareItem] { PopupMenu::closeOf(shareItem); });
    PopupMenu::open(m_menuButton, {new PopupMenuWidget(items)});
}
