/*
 * Builds the patient chat page's widgets and keeps them in step with a ChatPageState it owns. The
 * constructor creates the state first, then the header, the list, the error and loading views and
 * the message bar, and connects the state's signals. Those signals drive visibility, rebuilding or
 * extending the list with a scroll to the newest row, alerts, and opening or closing the note
 * dialog. It then draws once and starts the history load. The message menu and the note dialog are
 * held through QPointer, so one that has closed reads as null and a new one can be opened.
 */
#include "pages/chat/ChatPage.h"

#include "pages/chat/ChatMessageList.h"
#include "pages/chat/ChatMessageRow.h"
#include "pages/chat/ChatPageState.h"
#include "pages/chat/SaveNoteCard.h"
#include "widgets/AlertDialogs.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/Error.h"
#include "widgets/Loading.h"
#include "widgets/GrowingTextField.h"
#include "widgets/Navigator.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PopupMenu.h"
#include "widgets/PopupMenuWidget.h"
#include "widgets/PrimaryButton.h"
#include "widgets/SearchHeader.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kChatInk = QColor::fromRgba(0xFF1F2A56);

// Makes one flat text entry for the message menu. Its object name joins "menu" and its text, so
// "Note" becomes "menuNote", which keeps each entry findable by name.
QPushButton *menuWord(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("menu") + text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(WidgetStyle::inter(14, QFont::Medium));
    button->setMinimumSize(64, 34);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #1F2A56; border: none; padding: 4px 10px; }"
                                         "QPushButton:hover { background: #EDEFF5; border-radius: 6px; }"));
    return button;
}

} // namespace

// The initialiser order follows the members' declaration order, with m_state first. That order
// matters because the header and the message field take pointers to the state's controllers, and
// the error view's retry calls into the state.
ChatPage::ChatPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new ChatPageState(this))
    , m_header(new SearchHeader(QStringLiteral("Chat"), &m_state->searchController, this))
    , m_list(new ChatMessageList(this))
    , m_error(new Error(QString(), [this] { m_state->retryLoad(); }, this))
    , m_loading(new Loading(QString(), this))
    , m_message(new GrowingTextField(&m_state->messageController, QStringLiteral("Write message"), 3, this))
    , m_send(getPrimaryButtonShowLoader(this, QStringLiteral("Send"), [this] { m_state->onclickaddComment(); },
                                        false))
{
    setObjectName(QStringLiteral("ChatPage"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    // The task textChange returns is dropped, so the search runs by itself. A later edit starts a
    // newer load, and the state ignores the older one's answer.
    connect(m_header, &SearchHeader::searchEdited, this, [this](const QString &text) { m_state->textChange(text); });
    connect(m_header, &SearchHeader::searchToggled, m_state, &ChatPageState::toggleSearch);

    auto *divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, QColor::fromRgba(0xFFE3E6EE));
    divider->setPalette(line);

    m_message->setObjectName(QStringLiteral("chatMessageField"));
    auto *field = new QWidget(this);
    field->setObjectName(QStringLiteral("chatMessageBox"));
    field->setAttribute(Qt::WA_StyledBackground);
    field->setStyleSheet(QStringLiteral("#chatMessageBox { background: #F2F3F5; border-radius: 10px; }"));
    auto *fieldLayout = new QVBoxLayout(field);
    fieldLayout->setContentsMargins(12, 8, 12, 8);
    fieldLayout->addWidget(m_message);

    m_send->setObjectName(QStringLiteral("chatSendButton"));

    // The button's own box adds 12 below it.
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(24, 10, 24, 8);
    bottom->setSpacing(12);
    // The field takes all the spare width. The send button stays aligned to the bottom, so it sits
    // by the last line as the field grows.
    bottom->addWidget(field, 1);
    bottom->addWidget(m_send, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(divider);
    // The list, the error view and the loading view share one stretch slot. The error and loading
    // views start hidden, and redraw decides which of the three shows.
    layout->addWidget(m_list, 1);
    m_error->setObjectName(QStringLiteral("chatError"));
    m_error->hide();
    layout->addWidget(m_error, 1);
    m_loading->setObjectName(QStringLiteral("chatLoading"));
    m_loading->hide();
    layout->addWidget(m_loading, 1);
    layout->addLayout(bottom);

    // Rows are made from the state only when they come into view.
    m_list->setSource([state = m_state](int index) { return state->viewAt(index); });
    connect(m_state, &ChatPageState::changed, this, &ChatPage::redraw);
    connect(m_state, &ChatPageState::busyChanged, this, &ChatPage::redrawBusy);
    // A load or search replaced the whole list: the list is rebuilt for the new count and shown
    // from its newest end.
    connect(m_state, &ChatPageState::messagesReset, this, [this] {
        m_list->resetMessages(int(m_state->messages().size()));
        m_list->scrollToNewest();
    });
    // A send added rows at the newest end: only those are added, then the list scrolls to them.
    connect(m_state, &ChatPageState::messagesAdded, this, [this](int count) {
        m_list->addNewest(count);
        m_list->scrollToNewest();
    });
    connect(m_state, &ChatPageState::alertRequested, this, [this](const QString &message) {
        // Closing the alert pops the route named "dialog".
        showAlertDialog(this, message, [] { Navigator::popRoot(QStringLiteral("dialog")); });
    });
    connect(m_state, &ChatPageState::noteDialogRequested, this, [this](const ChatDetail &detail) {
        // An open message menu is closed before the note dialog replaces it.
        if (m_menu)
            m_menu->dismiss();
        showDialogFunc(detail);
    });
    connect(m_state, &ChatPageState::noteDialogCloseRequested, this, [this] {
        if (m_noteDialog)
            m_noteDialog->dismiss();
    });
    connect(m_list, &ChatMessageList::menuRequested, this, &ChatPage::openMessageMenu);

    // Drawing before the load starts shows the loading view, because nothing has answered yet.
    redraw();
    m_state->getuserIdChatData();
}

ChatPage::~ChatPage() = default;

// Keeps the list, the error view and the loading view in step with the state. Example before the
// first answer: there is no failure and the state waits, so the list is hidden and the loading
// view shows. Once a load fails, waits turns false because loadFailure is no longer empty, and the
// error view shows instead.
void ChatPage::redraw()
{
    m_header->setSearchVisible(m_state->isSearchVisible());
    // A conversation that could not be loaded says so, with its retry:
    // never an empty conversation.
    const bool failed = m_error->showFailure(m_state->loadFailure());
    // Nor is a conversation on its way an empty one.
    const bool waits = m_state->waitsForConversation();
    m_loading->setWaiting(waits);
    m_list->setVisible(!failed && !waits);
}

// Only the busy looks change here. The note card's button is touched only while the card exists.
void ChatPage::redrawBusy()
{
    m_send->setLoading(m_state->isSending());
    if (m_noteCard)
        m_noteCard->saveButton()->setLoading(m_state->isSavingNote());
}

// Opens the "Note"/"Copy" menu for the row at index, anchored to that row's button. An index
// outside the list does nothing.
void ChatPage::openMessageMenu(int index, QWidget *button)
{
    if (index < 0 || index >= int(m_state->messages().size()))
        return;
    // The message is copied, so the entries' lambdas keep it even if the list is replaced while
    // the menu is open.
    const ChatHistoryList message = m_state->messages()[size_t(index)];
    auto *words = new QWidget;
    auto *row = new QHBoxLayout(words);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QPushButton *note = menuWord(QStringLiteral("Note"), words);
    QPushButton *copy = menuWord(QStringLiteral("Copy"), words);
    row->addWidget(note);
    row->addWidget(copy);
    connect(note, &QPushButton::clicked, this, [this, message] { m_state->openNote(message); });
    connect(copy, &QPushButton::clicked, this, [copy, message] {
        ChatPageState::copyMessage(message);
        // Closes the popup that holds the entry once the text is copied.
        PopupMenu::closeOf(copy);
    });
    // Only one message menu is open at a time.
    if (m_menu)
        m_menu->dismiss();
    // Below its button, on the side away from the bubble: an answer's button
    // is right of its bubble, the user's own left of it.
    PopupMenu::Style style;
    // When the button's parent is not a ChatMessageRow, towardsRight stays false.
    const auto *messageRow = qobject_cast<const ChatMessageRow *>(button->parentWidget());
    style.towardsRight = messageRow && !messageRow->view().own;
    m_menu = PopupMenu::open(button, {new PopupMenuWidget(words)}, style);
}

// A second request while a note dialog is open is ignored. The card edits the state's own title
// and content controllers, so their texts outlive the dialog. Its height comes from the card's
// size hint.
void ChatPage::showDialogFunc(const ChatDetail &detail)
{
    if (m_noteDialog)
        return; // one note at a time
    auto *card = new SaveNoteCard(detail, &m_state->noteTitleController, &m_state->noteContentController);
    card->saveButton()->setLoading(m_state->isSavingNote());
    m_noteCard = card;
    const int height = card->sizeHint().height();
    auto *dialog = new OverlayDialog(card, QSize(SaveNoteCard::panelWidth, height));
    // Named for what it is, as the menu's entry that opens it (not by its
    // first text, the message's author).
    dialog->setAccessibleName(QStringLiteral("Note"));
    m_noteDialog = dialog;
    // The strip left of the page (the side menu) stays clear; a click there
    // closes the dialog and keeps the texts, like "Cancel" and Escape. A
    // click on the dimmed window outside the card drops them. The card's own
    // background takes clicks without closing.
    dialog->setUndimmedLeft(qMax(0, mapTo(window(), QPoint(0, 0)).x()));
    dialog->setCloseOnEscape(true);
    connect(dialog, &OverlayDialog::stripTapped, dialog, [dialog] { dialog->dismiss(); });
    connect(dialog, &WindowOverlay::barrierPressed, dialog, [this, dialog] {
        m_state->discardNote();
        dialog->dismiss();
    });
    connect(card, &SaveNoteCard::cancelRequested, dialog, [dialog] { dialog->dismiss(); });
    // Save only starts the state's request. The dialog closes when the state emits
    // noteDialogCloseRequested after a successful save.
    connect(card, &SaveNoteCard::saveRequested, this, [this, detail] { m_state->onNewNotAdd(detail); });
    dialog->open(this);
    // The title field gets focus once the dialog is open, so the user can type straight away.
    card->titleField()->setFocus();
}
