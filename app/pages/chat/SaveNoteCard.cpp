/*
 * Builds the save-as-note panel as one column: the title field in a grey rounded box, the author
 * line, the message cut to four lines, the content field in a second box, then Cancel and Save
 * pushed to the right. The two fields are bound to the given controllers, so what is typed lives
 * in them, not in the card. The card saves nothing itself; its buttons only emit cancelRequested
 * and saveRequested for the owner to act on.
 */
#include "pages/chat/SaveNoteCard.h"

#include "pages/chat/AuthorLine.h"
#include "pages/chat/ChatTexts.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/AlertDialogs.h"
#include "widgets/GrowingTextField.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PrimaryButton.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ink of the message text only, applied through the palette's WindowText role further down.
const QColor kSaveNoteInk = QColor::fromRgba(0xFF1F2A56);

// A light rounded box around a field.
QWidget *fieldBox(QWidget *field, QWidget *parent)
{
    // The object name and WA_StyledBackground are both needed: the id selector matches only this
    // box, and without the attribute a plain QWidget does not paint a stylesheet background.
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("noteFieldBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#noteFieldBox { background: #F2F3F5; border-radius: 8px; }"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(field);
    return box;
}

} // namespace

// Save comes from getPrimaryButtonShowLoader with a callback that only emits saveRequested, so
// whoever owns the card does the saving.
SaveNoteCard::SaveNoteCard(const ChatDetail &detail, TextEditingController *title, TextEditingController *content,
                           QWidget *parent)
    : QWidget(parent)
    , m_title(new BoundLineEdit(title, QStringLiteral("Title"), this))
    , m_content(new GrowingTextField(content, QStringLiteral("Write more Content"), 3, this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_save(getPrimaryButtonShowLoader(this, QStringLiteral("Save"), [this] { emit saveRequested(); }, false))
{
    setObjectName(QStringLiteral("saveNoteCard"));
    m_title->setObjectName(QStringLiteral("noteTitleField"));
    m_title->setAccessibleName(QStringLiteral("Title"));
    // Frameless and transparent, so only the rounded grey box around the title shows.
    m_title->setFrame(false);
    m_title->setStyleSheet(QStringLiteral("background: transparent;"));
    m_content->setObjectName(QStringLiteral("noteContentField"));
    m_content->setAccessibleName(QStringLiteral("Content"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 8); // "Save" keeps 12 below itself
    column->setSpacing(14);
    column->addWidget(fieldBox(m_title, this));

    // The default picture, whoever wrote the message.
    column->addWidget(new AuthorLine(40, std::nullopt, detail.username.value_or(QString()),
                                     ChatTexts::caption(detail.user_type_name),
                                     ChatTexts::localTime(detail.message_date, QStringLiteral("HH:mm dd MMMM, yyyy")),
                                     this));

    // A missing message shows as an empty label; longer ones stop at four lines.
    auto *message = new MaxLinesLabel(detail.message_details.value_or(QString()), 4, this);
    message->setObjectName(QStringLiteral("noteMessage"));
    message->setFont(WidgetStyle::inter(14));
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, kSaveNoteInk);
    message->setPalette(palette);
    column->addWidget(message);

    column->addWidget(fieldBox(m_content, this));

    // The stretch comes first so both buttons sit at the right edge.
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    m_cancel->setObjectName(QStringLiteral("noteCancel"));
    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setFont(WidgetStyle::inter(14, QFont::Medium));
    m_cancel->setMinimumSize(96, 40);
    // Cancel is forwarded straight to the signal; the card does not close itself.
    connect(m_cancel, &QPushButton::clicked, this, &SaveNoteCard::cancelRequested);
    actions->addWidget(m_cancel);
    m_save->setObjectName(QStringLiteral("noteSave"));
    actions->addWidget(m_save);
    column->addLayout(actions);
}
