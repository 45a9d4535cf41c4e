/*
 * Puts a country button and a number editor in one box, and keeps three copies of the number in
 * step: the line edit, the TextEditingController shared with the form, and the PhoneNumberModel
 * that formats and validates for the chosen country. User edits go through editorEdited, where the
 * model reworks them against m_committed, the last accepted value, before they reach the editor
 * and controller. Outside writes to the controller come back through controllerChanged. m_syncing
 * is set around the field's own writes, so the signals they raise are not taken for new edits.
 * Every change of text or country ends in publish.
 */
#include "widgets/PhoneNumberField.h"

#include "widgets/CountryButton.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/FocusRing.h"
#include "widgets/PhoneNumberLibrary.h"
#include "widgets/PlainLabel.h"
#include "widgets/TextEditingController.h"
#include "widgets/WidgetStyle.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>

PhoneNumberField::PhoneNumberField(TextEditingController *controller, const PhoneNumber &initialValue,
                                   QWidget *parent)
    : FormField(parent)
    , m_controller(controller ? controller : new TextEditingController(this))
    , m_model(initialValue)
    , m_box(new QWidget(this))
    , m_countryButton(new CountryButton(m_box))
    , m_lineEdit(new QLineEdit(m_box))
{
    // A text already in the controller wins over the initial value's number.
    if (m_controller->text().isEmpty() && !m_model.text().isEmpty()) {
        m_syncing = true;
        m_controller->setText(m_model.text());
        m_syncing = false;
    }
    // Whichever text won, the model takes it, so all three agree before the first edit.
    m_model.setText(m_controller->text());
    // m_committed is the value the first edit is compared against.
    m_committed = m_controller->value();

    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(0);

    m_countryButton->setObjectName(QStringLiteral("countryButton"));
    m_countryButton->setCountry(m_model.country());
    row->addWidget(m_countryButton);

    // A thin upright line between the country and the number.
    auto *divider = new QWidget(m_box);
    divider->setObjectName(QStringLiteral("phoneDivider"));
    divider->setFixedWidth(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: #DADCE8;"));
    row->addSpacing(4);
    row->addWidget(divider);
    row->addSpacing(10);

    m_lineEdit->setObjectName(QStringLiteral("phoneInput"));
    m_lineEdit->setFrame(false);
    m_lineEdit->setTextMargins(0, 0, 0, 0);
    m_lineEdit->setPlaceholderText(QStringLiteral("Phone Number"));
    FocusRing::setFrame(m_lineEdit, m_box, boxRadius);
    m_lineEdit->setInputMethodHints(Qt::ImhDialableCharactersOnly | Qt::ImhFormattedNumbersOnly);
    m_lineEdit->setFont(WidgetStyle::fieldFont());
    QPalette palette = m_lineEdit->palette();
    palette.setColor(QPalette::Text, WidgetStyle::primary());
    palette.setColor(QPalette::PlaceholderText, WidgetStyle::primary());
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    m_lineEdit->setPalette(palette);
    setEditorValue(m_committed);
    row->addWidget(m_lineEdit, 1, Qt::AlignVCenter);

    // The box is the field font's height plus 20: for a font 17 high, that is a 37-pixel box and a
    // 21-pixel divider.
    const int boxHeight = QFontMetrics(WidgetStyle::fieldFont()).height() + 20;
    m_box->setFixedHeight(boxHeight);
    // The divider is a little shorter than the box.
    divider->setFixedHeight(boxHeight - 16);
    row->setAlignment(divider, Qt::AlignVCenter);

    connect(m_lineEdit, &QLineEdit::textEdited, this, &PhoneNumberField::editorEdited);
    // Caret and selection moves leave the text as it was, so only m_committed takes the new caret;
    // the next edit then reaches the model with the caret where the user left it.
    connect(m_lineEdit, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!m_syncing && m_lineEdit->text() == m_committed.text)
            m_committed = editorValue(); // a caret move, not an edit
    });
    connect(m_lineEdit, &QLineEdit::selectionChanged, this, [this] {
        if (!m_syncing && m_lineEdit->text() == m_committed.text)
            m_committed = editorValue();
    });
    connect(m_controller, &TextEditingController::changed, this, &PhoneNumberField::controllerChanged);
    connect(m_countryButton, &QAbstractButton::clicked, this, &PhoneNumberField::openCountryPicker);
    // No focus proxy: Qt's Tab would take the proxy for the whole field and
    // pass over the country button, which comes first. The field hands a
    // focus given to it to the number (focusInEvent).

    // Form::save() hands the value, not only the text, to whoever asked for it.
    setOnSaved([this](const QString &) {
        if (m_onSavedNumber)
            m_onSavedNumber(value());
    });

    setInput(m_box, 4); // 4 below whatever is above, like the text fields
    // Expanding across and fixed in height, because the box has a fixed height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Without the phone-number library the field still takes a number, but
    // the user is told why it offers one country and lays nothing out.
    if (!PhoneNumberLibrary::loaded()) {
        // The note goes into the field's own layout, below the input box.
        auto *note = new PlainLabel(missingLibraryText(), WidgetStyle::inter(12), WidgetStyle::errorRed(), this);
        note->setObjectName(QStringLiteral("phoneLibraryMissing"));
        note->setWordWrap(true);
        note->setContentsMargins(10, 6, 0, 0);
        note->setStyleSheet(QStringLiteral("color: %1;").arg(WidgetStyle::errorRed().name()));
        layout()->addWidget(note);
    }
}

QString PhoneNumberField::missingLibraryText()
{
    return QStringLiteral("Phone numbers cannot be checked here and only the United Kingdom can be chosen: a part "
                          "of Ulvo is missing. Installing Ulvo again brings it back.");
}

void PhoneNumberField::focusInEvent(QFocusEvent *event)
{
    FormField::focusInEvent(event);
    // The number editor takes the focus with the same reason, so Tab and clicks on the field land
    // in it.
    m_lineEdit->setFocus(event->reason());
}

QString PhoneNumberField::mobileNo() const
{
    // Without a controller, the model's text is used.
    return m_controller ? m_controller->text() : m_model.text();
}

PhoneNumber PhoneNumberField::value() const
{
    // The typed text in international form for the model's country, then that country's dial text
    // and its region code.
    return {PhoneNumberModel::internationalNumber(mobileNo(), m_model.country()), m_model.country().dialText(),
            m_model.regionCode()};
}

bool PhoneNumberField::isValidNumber() const
{
    return PhoneNumberModel::isValidNumber(mobileNo(), m_model.regionCode());
}

bool PhoneNumberField::setCountry(const QString &isoCode)
{
    // The model first takes the current text, so that it lays out what is shown for the new
    // country.
    m_model.setText(mobileNo());
    // A code the model rejects changes nothing and returns false.
    if (!m_model.setRegionCode(isoCode))
        return false;
    m_countryButton->setCountry(m_model.country());
    // The editor is rewritten only when the layout changed, with the caret at the end; the
    // controller follows under m_syncing, so controllerChanged does not come back.
    if (m_model.text() != mobileNo()) {
        // Laid out again for the new country.
        m_committed = TextEditingValue::caretAtEnd(m_model.text());
        setEditorValue(m_committed);
        if (m_controller) {
            m_syncing = true;
            m_controller->setValue(m_committed);
            m_syncing = false;
        }
    }
    // Published even when the text stays the same, since the country in the value changed.
    publish();
    return true;
}

void PhoneNumberField::clear()
{
    if (m_controller)
        m_controller->clear(); // reaches the editor through controllerChanged
    else
        setEditorValue(TextEditingValue::caretAtEnd({}));
}

void PhoneNumberField::setFormatInput(bool format)
{
    // The formatting choice is fixed when a model is built, so a change builds a new model for the
    // same country and hands it the current text.
    if (format == m_model.formatsAsYouType())
        return;
    const QString iso = m_model.regionCode();
    const QString text = mobileNo();
    m_model = PhoneNumberModel(PhoneNumber::forCountry(iso), format);
    m_model.setText(text);
}

void PhoneNumberField::openCountryPicker()
{
    // Only one picker is opened at a time.
    if (m_picker)
        return;
    m_picker = CountryPickerDialog::openFor(this, m_model.regionCode());
    connect(m_picker, &CountryPickerDialog::countrySelected, this,
            [this](const Country &country) { setCountry(country.isoCode); });
    // A country chosen: on to the number. Closed without one (Escape, a
    // click outside): back to the country button it was opened from.
    connect(m_picker, &DialogRoute::finished, this, [this](const QVariant &result) {
        // A valid result means a country was chosen.
        QWidget *next = result.isValid() ? static_cast<QWidget *>(m_lineEdit) : m_countryButton;
        next->setFocus(Qt::OtherFocusReason);
    });
}

QSize PhoneNumberField::sizeHint() const
{
    // Prefers 280 pixels across; the height is whatever FormField works out.
    return {280, FormField::sizeHint().height()};
}

TextEditingValue PhoneNumberField::editorValue() const
{
    // QLineEdit gives the selection's start and the caret, and the anchor (selectionBase) is the
    // other end. Selecting from 4 back to 1 in "12345" gives start 1, end 4 and caret 1, so base 4
    // and extent 1.
    if (m_lineEdit->hasSelectedText()) {
        const int start = m_lineEdit->selectionStart();
        const int end = start + int(m_lineEdit->selectedText().size());
        const int cursor = m_lineEdit->cursorPosition();
        return {m_lineEdit->text(), cursor == start ? end : start, cursor};
    }
    return TextEditingValue::collapsed(m_lineEdit->text(), m_lineEdit->cursorPosition());
}

void PhoneNumberField::setEditorValue(const TextEditingValue &value)
{
    m_syncing = true;
    // The text is replaced only when it differs, since replacing it would reset the caret.
    if (m_lineEdit->text() != value.text)
        m_lineEdit->setText(value.text);
    const int size = int(value.text.size());
    // Offsets are clamped to the text, so a value meant for a longer text cannot put the caret
    // past the end.
    const int base = qBound(0, value.selectionBase, size);
    const int extent = qBound(0, value.selectionExtent, size);
    // Equal ends just place the caret; otherwise a negative length selects backwards, which leaves
    // the caret at extent.
    if (base == extent)
        m_lineEdit->setCursorPosition(extent);
    else
        m_lineEdit->setSelection(base, extent - base);
    m_syncing = false;
}

void PhoneNumberField::editorEdited()
{
    // Writes the field makes itself are not new edits.
    if (m_syncing)
        return;
    const TextEditingValue proposed = editorValue();
    // The model turns the proposed value into the one to keep, given the last accepted one.
    const TextEditingValue formatted = m_model.edit(m_committed, proposed);
    if (formatted != proposed)
        setEditorValue(formatted);
    // A change of caret alone updates m_committed and the controller but publishes nothing.
    const bool changed = formatted.text != m_committed.text;
    m_committed = formatted;
    if (m_controller) {
        m_syncing = true;
        m_controller->setValue(formatted);
        m_syncing = false;
    }
    if (changed)
        publish();
}

void PhoneNumberField::controllerChanged()
{
    // The field's own writes are ignored, and so is any call when there is no controller.
    if (m_syncing || !m_controller)
        return;
    // Compared before m_committed is overwritten, so publish runs only when the text differs.
    const bool changed = m_controller->text() != m_committed.text;
    m_committed = m_controller->value();
    m_model.setText(m_committed.text);
    setEditorValue(m_committed);
    if (changed)
        publish();
}

void PhoneNumberField::publish()
{
    // Validity is checked on the typed text, not the international form, against the value's
    // region.
    const PhoneNumber number = value();
    emit inputChanged(number);
    emit inputValidated(PhoneNumberModel::isValidNumber(mobileNo(), number.isoCode));
}

void PhoneNumberField::setCountryKeepingText(const QString &isoCode)
{
    // Nothing happens when that country is already chosen or when there is no controller.
    if (mobileCountryCode() == isoCode || !m_controller)
        return;
    // setCountry may lay the text out again for the new country. The saved text is written back
    // afterwards, and that write reaches the model and editor through controllerChanged, which
    // publishes when the text differs.
    const QString text = m_controller->text();
    setCountry(isoCode);
    m_controller->setText(text);
}
