/*
 * Builds the composer for a new post in two modes: the feed, with a topic choice, and a topic
 * page. Its parts are a read-only prompt line and a box holding a title, the content, a picture
 * preview and the Photo, Cancel and Done buttons. Each field is bound to the controller in the
 * composer state that the mode picks, and the buttons call that state's actions. refresh() redraws
 * everything from the state: which of the prompt or box shows, Done's busy look, the topic list
 * and the preview. Opening and Escape change the state first, then refresh, then move the focus.
 */
#include "pages/communitydesktop/PostComposer.h"
#include "widgets/AccessibleWidgets.h"

#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CommunityComposerState.h"
#include "pages/communitydesktop/CommunityFeedState.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/BusyPresses.h"
#include "widgets/PageStyle.h"
#include "widgets/GrowingTextField.h"
#include "widgets/ImageFormat.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// When a read-only line edit has the focus it gets a 2px border, and its padding drops by 2 on
// each side so the text does not shift: 10px becomes 8px and 12px becomes 10px.
const QString fieldStyle = QStringLiteral(
    "QLineEdit { background: #F2F3F5; border: none; border-radius: 8px; padding: 10px 12px; color: #222; }"
    "QLineEdit:read-only:focus { border: 2px solid #444C85; padding: 8px 10px; }");

// A filled button is drawn as a solid pill. Any other button is link-like text that greys when
// disabled.
QPushButton *textButton(const QString &text, bool bold, bool filled = false)
{
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(WidgetStyle::inter(14, bold ? QFont::Bold : QFont::Normal));
    if (filled)
        button->setStyleSheet(QStringLiteral("QPushButton { background: #444C85; color: white; border: none; "
                                             "border-radius: 6px; padding: 6px 16px; }"));
    else
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #444C85; padding: 6px 10px; }"
                                             "QPushButton:disabled { color: #A0A4B8; }"));
    return button;
}

} // namespace

PostComposer::PostComposer(ExplorCommunityPageState *state, Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_mode(mode)
    , m_box(new QFrame)
    , m_preview(new QLabel)
    , m_photo(textButton(QStringLiteral("Photo"), false, true))
    , m_cancel(textButton(QStringLiteral("Cancel"), false))
    , m_done(textButton(QStringLiteral("Done"), true))
{
    const bool feed = mode == Mode::Feed;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // In the topic mode the hint starts empty: refresh() fills it with the current topic.
    m_prompt = new BoundLineEdit(feed ? &state->composer().conversationController : &state->composer().tagConversationController,
                                 feed ? feedPrompt : QString());
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setStyleSheet(fieldStyle);
    m_prompt->setFont(WidgetStyle::inter(15));
    m_prompt->setReadOnly(true);
    m_prompt->setCursor(Qt::PointingHandCursor);
    // A click opens the composer; the keyboard reaches it with Tab (and
    // opens it with Enter or Space), and only then it shows the focus.
    m_prompt->setFocusPolicy(Qt::TabFocus);
    m_prompt->installEventFilter(this);
    layout->addWidget(m_prompt);

    m_box->setObjectName(QStringLiteral("composerBox"));
    m_box->setStyleSheet(QStringLiteral("QFrame#composerBox { background: white; border: 1px solid #E4E6EE; border-radius: 10px; }"));
    auto *box = new QVBoxLayout(m_box);
    box->setContentsMargins(14, 12, 14, 10);
    box->setSpacing(8);

    auto *fields = new QWidget;
    auto *fieldLayout = new QVBoxLayout(fields);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    fieldLayout->setSpacing(8);
    m_title = new BoundLineEdit(feed ? &state->composer().titleController : &state->composer().tagTitleController,
                                feed ? QStringLiteral("Conversation title\u2026") : QStringLiteral("Conversation title..."));
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setMaxLength(titleLimit);
    m_title->setStyleSheet(fieldStyle);
    m_title->setFont(WidgetStyle::inter(16, QFont::DemiBold));
    fieldLayout->addWidget(m_title);
    // The combo box is made only in the feed mode, and refreshTopics() skips its work without one.
    if (feed) {
        m_topic = new QComboBox;
        // Named by what it asks for; the topic chosen is its value.
        AccessibleWidgets::setRole(m_topic, QAccessible::ComboBox, topicHint);
        m_topic->setObjectName(QStringLiteral("topicChoice"));
        m_topic->setPlaceholderText(topicHint);
        m_topic->setFont(WidgetStyle::inter(13));
        m_topic->setCursor(Qt::PointingHandCursor);
        m_topic->setStyleSheet(QStringLiteral("QComboBox { border: none; padding: 4px 8px; color: #444C85; background: transparent; }"));
        m_topic->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The list marks the topic the arrows are on (a menu-like list,
        // under the style sheet, marks none).
        m_topic->setItemDelegate(new QStyledItemDelegate(m_topic));
        m_topic->view()->setStyleSheet(QStringLiteral(
            "QAbstractItemView { background: white; color: #222222; outline: none; }"
            "QAbstractItemView::item { padding: 6px 10px; }"
            "QAbstractItemView::item:selected { background: #444C85; color: white; }"));
        fieldLayout->addWidget(m_topic, 0, Qt::AlignLeft);
        // The combo box's index is looked up in the feed's current topic list. An index outside
        // that list, or a state that is gone, chooses nothing.
        connect(m_topic, &QComboBox::activated, this, [this](int index) {
            const auto &tags = m_state ? m_state->feed().allTags() : std::nullopt;
            if (tags && index >= 0 && std::size_t(index) < tags->size())
                m_state->composer().setSelectedTag((*tags)[std::size_t(index)]);
        });
    }
    m_content = new GrowingTextField(feed ? &state->composer().contentController : &state->composer().tagContentController,
                                     feed ? QStringLiteral("Write some content...") : QStringLiteral("Write some content ..."),
                                     feed ? 20 : 6);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setFont(WidgetStyle::inter(15));
    m_content->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F2F3F5; border: none; border-radius: 8px; padding: 6px 8px; }"));
    // Setting the cut text emits textChanged again, but the text is then exactly at the limit, so
    // the cut happens once. For example, pasting up to contentLimit + 10 characters keeps the
    // first contentLimit, with the cursor at the end.
    connect(m_content, &QPlainTextEdit::textChanged, m_content, [field = m_content] {
        // Text beyond the limit is cut off.
        if (field->toPlainText().size() > contentLimit) {
            field->setPlainText(field->toPlainText().left(contentLimit));
            field->moveCursor(QTextCursor::End);
        }
    });
    fieldLayout->addWidget(m_content);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setScaledContents(true);
    m_preview->hide();
    fieldLayout->addWidget(m_preview, 0, Qt::AlignLeft);
    // Only the topic mode wraps the fields in a scroll area, so m_scroll exists only there.
    // refresh() touches it only in that mode.
    if (feed) {
        box->addWidget(fields);
    } else {
        // The topic composer's area: maxheightView high, scrolling inside.
        m_scroll = new QScrollArea;
        m_scroll->setAccessibleName(QStringLiteral("New post"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }")
                                + PageStyle::scrollBarStyle());
        m_scroll->setWidget(fields);
        box->addWidget(m_scroll);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_photo);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);
    box->addLayout(buttons);
    layout->addWidget(m_box);

    // The picture is not shown here: the next refresh() draws the preview from the state's
    // pickedImage.
    connect(m_photo, &QPushButton::clicked, this, [this] {
        if (m_state)
            m_state->composer().pickFiles();
    });
    connect(m_cancel, &QPushButton::clicked, this, &PostComposer::cancel);
    // The post action is chosen by the mode. Nothing happens once the state is gone.
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (!m_state)
            return;
        if (m_mode == Mode::Feed)
            m_state->composer().onClickAddExplorCommunity();
        else
            m_state->composer().onClickAddExplorCommunityTag();
    });
    // This first refresh decides whether the prompt or the box shows, before the widget is seen.
    refresh();
}

// isHidden() reflects only the box's own hide/show. The composer counts as open even before its
// window is on screen.
bool PostComposer::isOpen() const
{
    return !m_box->isHidden();
}

void PostComposer::openComposer()
{
    // The state is changed before refresh(), so the title is visible when it takes the focus. A
    // hidden widget cannot take it.
    if (!m_state)
        return;
    if (m_mode == Mode::Feed)
        m_state->composer().openComposer();
    else
        m_state->composer().openTagComposer();
    // The prompt that had the focus goes: the focus goes into the title,
    // not on to whatever follows the prompt.
    refresh();
    m_title->setFocus(Qt::OtherFocusReason);
}

void PostComposer::cancel()
{
    if (!m_state)
        return;
    if (m_mode == Mode::Feed)
        m_state->composer().cancelComposer();
    else
        m_state->composer().cancelTagComposer();
}

void PostComposer::keyPressEvent(QKeyEvent *event)
{
    // Escape is used only while the box is open. Otherwise it goes on to the parent widget.
    if (event->key() == Qt::Key_Escape && isOpen()) {
        event->accept();
        cancel();
        // The prompt is back: the keyboard goes to it before the fields go
        // (not on to whatever follows them).
        if (m_state && (m_mode == Mode::Feed ? m_state->composer().showStartField() : m_state->composer().showTagStartField())) {
            m_prompt->show();
            window()->setAttribute(Qt::WA_KeyboardFocusChange);
            m_prompt->setFocus(Qt::ShortcutFocusReason);
        }
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PostComposer::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed, so the read-only line edit never handles it itself.
    if (watched == m_prompt && event->type() == QEvent::MouseButtonPress) {
        openComposer();
        return true;
    }
    // The keyboard opens it too: Enter, Return or Space on the prompt; a
    // character typed there opens it and lands in the title.
    if (watched == m_prompt && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
            openComposer();
            return true;
        }
        // Shift is allowed, so capitals and symbols count as typed. A character with Ctrl, Alt or
        // Meta stays a shortcut.
        const bool typed = !key->text().isEmpty() && key->text().front().isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed) {
            openComposer();
            // A copy of the key goes to the title only if opening put the focus there. Otherwise
            // the character is dropped, because the event is consumed either way.
            if (m_title->hasFocus()) {
                QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                                key->count());
                QCoreApplication::sendEvent(m_title, &again);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PostComposer::refresh()
{
    if (!m_state)
        return;
    const bool feed = m_mode == Mode::Feed;
    // The prompt and the box are shown from two separate state flags, not as opposites of one
    // flag.
    m_prompt->setVisible(feed ? m_state->composer().showStartField() : m_state->composer().showTagStartField());
    m_box->setVisible(feed ? m_state->composer().showComposer() : m_state->composer().showTagComposer());
    if (!feed) {
        m_prompt->setPlaceholderText(QStringLiteral("Start a conversation about ") + isolatedText(m_state->topic().currentTag())
                                     + QStringLiteral("..."));
        // Named as the hint reads, without the isolates it is drawn with;
        // the name changes with the topic.
        const QString name = AccessibleWidgets::spokenText(m_prompt->placeholderText());
        if (m_prompt->accessibleName() != name)
            m_prompt->setAccessibleName(name);
        const int view = int(m_state->composer().maxheightView());
        const QWidget *window = this->window();
        // The fields are kept narrower than the window, but never below 200px. A 900px window
        // gives 800px, and a 250px window gives 200px.
        m_scroll->widget()->setMaximumWidth(std::max(200, window->width() - 100));
        // The height comes from maxheightView, cut to whole pixels. The fields scroll inside that
        // height.
        m_scroll->setFixedHeight(view);
    }
    // "Done" is busy while its post is on its way, and keeps the keyboard.
    BusyPresses::setBusy(m_done, m_state->isSending(feed ? ExplorCommunityPageState::Send::Post
                                                         : ExplorCommunityPageState::Send::TopicPost));
    // Both helpers use m_state without checking it, so they rely on the check at the top of
    // refresh().
    refreshTopics();
    refreshPreview();
}

void PostComposer::refreshTopics()
{
    if (!m_topic)
        return;
    const auto &tags = m_state->feed().allTags();
    m_topic->setVisible(tags.has_value());
    QStringList names;
    if (tags)
        for (const TagList &tag : *tags)
            names << tag.tag_name.value_or(QString());
    // Raw topic names are compared, so a refresh where nothing changed does not clear and refill
    // the list. The list shows the names through CommunityCardTexts::topicName.
    if (names != m_topicNames) {
        m_topicNames = names;
        m_topic->clear();
        for (const QString &name : names)
            m_topic->addItem(CommunityCardTexts::topicName(name));
    }
    // While no topic is chosen the first one shows.
    int index = names.isEmpty() ? -1 : 0;
    // A chosen topic missing from the list gets -1 from indexOf, which max raises to 0. With names
    // "a" and "b", choosing "b" gives 1 and choosing "z" gives 0.
    if (const auto &selected = m_state->composer().selectedTag())
        index = std::max(0, int(names.indexOf(selected->tag_name.value_or(QString()))));
    if (m_topic->currentIndex() != index)
        m_topic->setCurrentIndex(index);
}

void PostComposer::refreshPreview()
{
    const auto &picked = m_state->composer().pickedImage();
    const QSizeF size(m_state->composer().widthNew(), m_state->composer().heightNew());
    // With no picked image, the cached path is cleared too, so picking the same file again loads
    // it fresh.
    if (!picked) {
        m_previewPath.clear();
        m_preview->clear();
        m_preview->hide();
        return;
    }
    // The file is decoded only when the path changes. Later refreshes just resize the label.
    if (*picked != m_previewPath) {
        m_previewPath = *picked;
        QImageReader reader(*picked);
        ImageFormat::readAs(reader, ImageFormat::ofFile(*picked));
        reader.setAutoTransform(true);
        // expandedTo keeps the target at least 1x1 even when the state's size is zero.
        const QSize target = size.toSize().expandedTo(QSize(1, 1));
        QSize natural = reader.size();
        // A large picture is decoded at no more than twice the target size. A 1200x800 file for a
        // 300x200 target is wider than 600, so it is read at 600x400. A file at most twice as wide
        // as the target is read at its full size.
        if (natural.isValid() && natural.width() > target.width() * 2)
            reader.setScaledSize(natural.scaled(target * 2, Qt::KeepAspectRatio));
        m_preview->setPixmap(QPixmap::fromImage(reader.read()));
    }
    // The label is fixed to the state's size on every refresh, and setScaledContents stretches the
    // pixmap to fill it.
    m_preview->setFixedSize(size.toSize());
    m_preview->show();
}
