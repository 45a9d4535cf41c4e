/*
 * Builds the field's editor, a QLineEdit when maxLines is at most 1 and a QPlainTextEdit
 * otherwise, and keeps three copies of its value in step: the editor's, m_committed and the
 * controller's. The line edit's edits are rewritten by FormatterValidator before the line edit
 * shows them. The plain-text editor has no such hook, so editorChanged formats its text afterwards
 * and writes the result back. editorChanged then commits the value and pushes it to the
 * controller, and controllerChanged carries the controller's changes into the editor. m_syncing is
 * set around every write the field makes itself, so the signals and validator calls those writes
 * raise are passed over.
 */
#include "widgets/TextFormField.h"

#include "widgets/EmojiPresentation.h"
#include "widgets/FocusRing.h"
#include "widgets/TextEditingController.h"
#include "widgets/WidgetStyle.h"
#include "widgets/PageStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QValidator>

// Runs the field's formatters over each edit of its QLineEdit: the line edit
// hands every change to its validator, which may rewrite text and caret.
class FormatterValidator : public QValidator
{
public:
    // The validator is a child of the field, so it is deleted with the field.
    explicit FormatterValidator(TextFormField *field)
        : QValidator(field)
        , m_field(field)
    {
    }

    // Only the text and the caret reach the formatters, as a collapsed value. No edit is refused:
    // it is rewritten in place and Acceptable is returned.
    State validate(QString &input, int &pos) const override
    {
        // While the field writes the editor itself, the text goes in as given, unformatted.
        if (m_field->m_syncing)
            return Acceptable;
        const TextEditingValue formatted = m_field->formatEdit(TextEditingValue::collapsed(input, pos));
        input = formatted.text;
        // A formatter may return an extent outside its text. Extent 7 on a text of 5 units puts
        // the caret at 5, and -1 puts it at 0.
        pos = qBound(0, formatted.selectionExtent, int(input.size()));
        return Acceptable;
    }

private:
    TextFormField *m_field;
};

namespace {
// Text, Multiline, Name and StreetAddress fall to the default and get no hints.
Qt::InputMethodHints hintsFor(KeyboardType type)
{
    switch (type) {
    case KeyboardType::Number:
        return Qt::ImhFormattedNumbersOnly;
    case KeyboardType::Phone:
        return Qt::ImhDialableCharactersOnly;
    case KeyboardType::EmailAddress:
        return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
    case KeyboardType::Url:
        return Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase;
    case KeyboardType::VisiblePassword:
        return Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData;
    case KeyboardType::DateTime:
        return Qt::ImhPreferNumbers;
    default:
        return Qt::ImhNone;
    }
}

void styleEditor(QWidget *editor)
{
    editor->setFont(WidgetStyle::fieldFont());
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, WidgetStyle::primary());
    palette.setColor(QPalette::PlaceholderText, WidgetStyle::primary());
    // With transparent Base and Window, the box drawn behind the editor shows through.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    editor->setPalette(palette);
    editor->setAutoFillBackground(false);
}
} // namespace

TextFormField::TextFormField(TextEditingController *controller, const QString &hintText,
                             TextInputFormatters inputFormatters, KeyboardType keyboardType,
                             TextInputAction textInputAction, FieldValidator validator,
                             const TextFormFieldOptions &options, QWidget *parent)
    : FormField(parent)
    , m_controller(controller ? controller : new TextEditingController(this))
    , m_hint(hintText)
    , m_formatters(std::move(inputFormatters))
    , m_keyboardType(keyboardType)
    , m_action(textInputAction)
    , m_options(options)
    , m_box(new QWidget(this))
    , m_boxLayout(new QHBoxLayout(m_box))
{
    setValidator(std::move(validator));
    // The starting value is what the first edit is compared with.
    m_committed = m_controller->value();

    const int lineHeight = QFontMetrics(WidgetStyle::fieldFont()).height();
    m_boxLayout->setSpacing(4);
    // Zero or negative maxLines also give the single-line editor.
    if (options.maxLines <= 1) {
        m_lineEdit = new QLineEdit(m_box);
        m_lineEdit->setFrame(false);
        m_lineEdit->setTextMargins(0, 0, 0, 0);
        m_lineEdit->setPlaceholderText(hintText);
        m_lineEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_lineEdit->setInputMethodHints(hintsFor(keyboardType));
        m_lineEdit->setValidator(new FormatterValidator(this));
        styleEditor(m_lineEdit);
        EmojiPresentation::showInColour(m_lineEdit);
        // The validator sees m_syncing and leaves the starting text as it is. The change signals
        // are connected only after this.
        m_syncing = true;
        m_lineEdit->setText(m_committed.text);
        m_syncing = false;
        // A caret move or a selection change also runs editorChanged, so the controller's value
        // carries the selection too.
        connect(m_lineEdit, &QLineEdit::textChanged, this, &TextFormField::editorChanged);
        connect(m_lineEdit, &QLineEdit::cursorPositionChanged, this, &TextFormField::editorChanged);
        connect(m_lineEdit, &QLineEdit::selectionChanged, this, &TextFormField::editorChanged);
        connect(m_lineEdit, &QLineEdit::returnPressed, this, &TextFormField::submit);
        m_boxLayout->setContentsMargins(10, 0, 10, 0);
        m_boxLayout->addWidget(m_lineEdit, 1, Qt::AlignVCenter);
        m_box->setMinimumHeight(lineHeight + 20);
    } else {
        m_textEdit = new QPlainTextEdit(m_box);
        m_textEdit->setFrameShape(QFrame::NoFrame);
        m_textEdit->setPlaceholderText(hintText);
        m_textEdit->setInputMethodHints(hintsFor(keyboardType));
        m_textEdit->document()->setDocumentMargin(0);
        m_textEdit->setTabChangesFocus(true);
        // The text wraps at the field's width (a word longer than the line
        // too): there is nothing to scroll sideways. Without this a bar
        // showed under it whenever the vertical one came, the lines being
        // measured a few pixels wider than the narrowed view for a while.
        m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_textEdit->viewport()->setAutoFillBackground(false);
        styleEditor(m_textEdit);
        styleEditor(m_textEdit->viewport());
        PageStyle::applyScrollBars(m_textEdit);
        EmojiPresentation::showInColour(m_textEdit);
        m_syncing = true;
        m_textEdit->setPlainText(m_committed.text);
        m_syncing = false;
        // With a line spacing of 20 and maxLines 3 the height is 62. Lines beyond that scroll.
        const int height = QFontMetrics(WidgetStyle::fieldFont()).lineSpacing() * options.maxLines + 2;
        m_textEdit->setFixedHeight(height);
        connect(m_textEdit, &QPlainTextEdit::textChanged, this, &TextFormField::editorChanged);
        connect(m_textEdit, &QPlainTextEdit::cursorPositionChanged, this, &TextFormField::editorChanged);
        m_boxLayout->setContentsMargins(10, 10, 10, 10);
        m_boxLayout->addWidget(m_textEdit, 1);
    }
    setFocusProxy(editor());
    // The keyboard's mark goes around the box.
    FocusRing::setFrame(editor(), m_box, boxRadius);
    // Only the line edit has an echo mode. For the multi-line editor the flag is stored and
    // nothing more.
    setObscureText(options.obscureText);
    setSuffixIcon(options.suffixIcon);
    connect(m_controller, &TextEditingController::changed, this, &TextFormField::controllerChanged);

    setInput(m_box, 4); // the field sits 4 below whatever is above it
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// QWidget's destructor takes the focus from the editor before it deletes it,
// and the line edit's focus-out asks its validator: by then the field is
// gone, so the validator must be.
TextFormField::~TextFormField()
{
    if (m_lineEdit)
        m_lineEdit->setValidator(nullptr);
}

QWidget *TextFormField::editor() const
{
    return m_lineEdit ? static_cast<QWidget *>(m_lineEdit) : static_cast<QWidget *>(m_textEdit);
}

QString TextFormField::valueText() const
{
    // m_controller is a QPointer: once the controller is destroyed elsewhere, the last committed
    // text is returned.
    return m_controller ? m_controller->text() : m_committed.text;
}

void TextFormField::setObscureText(bool obscure)
{
    m_obscure = obscure;
    if (m_lineEdit)
        m_lineEdit->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextFormField::setSuffixIcon(QWidget *suffix)
{
    // Setting the current suffix again must not schedule it for deletion.
    if (m_suffix == suffix)
        return;
    if (m_suffix)
        m_suffix->deleteLater();
    m_suffix = suffix;
    if (suffix) {
        m_boxLayout->addWidget(suffix, 0, Qt::AlignVCenter);
        // With a suffix the right margin narrows from 10 to 4. Top and bottom stay 10 for the
        // multi-line editor and 0 for the single line.
        m_boxLayout->setContentsMargins(10, m_textEdit ? 10 : 0, 4, m_textEdit ? 10 : 0);
    } else {
        m_boxLayout->setContentsMargins(10, m_textEdit ? 10 : 0, 10, m_textEdit ? 10 : 0);
    }
}

TextEditingValue TextFormField::formatEdit(const TextEditingValue &proposed) const
{
    if (proposed.text == m_committed.text)
        return proposed; // a caret move or a selection, not an edit
    // The old value given to the formatters is m_committed, the last accepted value.
    return applyFormatters(m_formatters, m_committed, proposed);
}

TextEditingValue TextFormField::editorValue() const
{
    if (m_lineEdit) {
        if (m_lineEdit->hasSelectedText()) {
            const int start = m_lineEdit->selectionStart();
            const int end = start + int(m_lineEdit->selectedText().size());
            const int cursor = m_lineEdit->cursorPosition();
            // The base is the end of the selection the cursor is not at. Selecting "bcd" in
            // "abcde" backwards gives start 1, end 4 and cursor 1, so base 4 and extent 1;
            // forwards the cursor is 4, so base 1 and extent 4.
            return {m_lineEdit->text(), cursor == start ? end : start, cursor};
        }
        return TextEditingValue::collapsed(m_lineEdit->text(), m_lineEdit->cursorPosition());
    }
    const QTextCursor cursor = m_textEdit->textCursor();
    return {m_textEdit->toPlainText(), cursor.anchor(), cursor.position()};
}

void TextFormField::setEditorValue(const TextEditingValue &value)
{
    // While this is set, editorChanged ignores the signals of the writes below, and the validator
    // passes the text as given.
    m_syncing = true;
    if (m_lineEdit) {
        // The text is replaced only when it differs, so a value that moves only the caret leaves
        // the text alone.
        if (m_lineEdit->text() != value.text)
            m_lineEdit->setText(value.text);
        const int size = int(value.text.size());
        // Offsets are clamped into the text, so the default -1 becomes 0.
        const int base = qBound(0, value.selectionBase, size);
        const int extent = qBound(0, value.selectionExtent, size);
        // A negative length selects backwards with the cursor at the extent: base 4 and extent 1
        // give setSelection(4, -3).
        if (base == extent)
            m_lineEdit->setCursorPosition(extent);
        else
            m_lineEdit->setSelection(base, extent - base);
    } else {
        if (m_textEdit->toPlainText() != value.text)
            m_textEdit->setPlainText(value.text);
        QTextCursor cursor = m_textEdit->textCursor();
        const int size = int(value.text.size());
        // The anchor is placed first and then the position is moved with KeepAnchor, so base and
        // extent keep their roles.
        cursor.setPosition(qBound(0, value.selectionBase, size));
        cursor.setPosition(qBound(0, value.selectionExtent, size), QTextCursor::KeepAnchor);
        m_textEdit->setTextCursor(cursor);
    }
    m_syncing = false;
}

void TextFormField::editorChanged()
{
    if (m_syncing)
        return;
    TextEditingValue value = editorValue();
    // Only a change of the text is formatted; caret moves and selections pass as they are.
    if (m_textEdit && value.text != m_committed.text) {
        // The plain-text editor has no validator hook: format after the fact.
        const TextEditingValue formatted = applyFormatters(m_formatters, m_committed, value);
        if (formatted != value) {
            setEditorValue(formatted);
            value = formatted;
        }
    }
    // m_committed follows every change, caret moves included, so the next edit is compared with
    // what the editor shows now.
    m_committed = value;
    if (m_controller) {
        // While this is set, controllerChanged ignores the controller's changed signal, so the
        // value is not written back into the editor.
        m_syncing = true;
        m_controller->setValue(value);
        m_syncing = false;
    }
}

void TextFormField::controllerChanged()
{
    if (m_syncing || !m_controller)
        return;
    // An outside change of the controller replaces the committed value whole, without running the
    // formatters.
    m_committed = m_controller->value();
    setEditorValue(m_committed);
}

void TextFormField::submit()
{
    // The callbacks and the text are copied first, so the later calls use them even if
    // onEditingComplete changes the field's options or text.
    const auto onEditingComplete = m_options.onEditingComplete;
    const auto onSubmitted = m_options.onFieldSubmitted1;
    const QString text = valueText();
    QPointer<TextFormField> self(this);
    if (onEditingComplete) {
        onEditingComplete();
    } else if (m_action == TextInputAction::Next) {
        nextFocus();
    }
    if (onSubmitted)
        onSubmitted(text);
}

void TextFormField::nextFocus()
{
    QWidget *from = QApplication::focusWidget();
    if (!from)
        return;
    // Skip the rest of the field that holds the focus.
    QWidget *field = nullptr;
    // The nearest TextFormField around the focused widget, if any, marks the controls to skip.
    for (QWidget *w = from; w; w = w->parentWidget()) {
        if (qobject_cast<TextFormField *>(w)) {
            field = w;
            break;
        }
    }
    // The loop goes once round the focus chain and stops on coming back to the start, which leaves
    // the focus where it is when no widget qualifies.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (field && field->isAncestorOf(w))
            continue;
        // A candidate must be shown, enabled, reachable by Tab and in the same window.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == from->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
