#pragma once

// The international phone-number field of the forms: the box of every field
// (FormField) holding the country button (flag and dialling prefix, which
// opens the country picker) and the number input with the hint "Phone Number".
// It starts at the initial value's country, the United Kingdom by default.
// Tab stops at the country button and then at the number; a focus given to
// the field goes to the number.
//
// The number's text lives in a TextEditingController that the caller may own
// (the page's phoneController); the field follows it both ways. What is typed
// is laid out for the chosen country as it is typed (see
// PhoneNumberInputFormatter), and mobileNo() is the text exactly as shown.
//
// As a FormField it takes part in Form::validate() and Form::save(): the
// validator sees the text as shown and its message shows under the box. The
// field adds no number-format check of its own; isValidNumber() tells whether
// libphonenumber accepts the number, for information.
//
//     auto *phone = new PhoneNumberField(&phoneController);
//     phone->setFixedWidth(280);
//     phone->setValidator(validatePhoneNumber);
//     connect(phone, &PhoneNumberField::inputChanged, this,
//             [this](const PhoneNumber &number) { dialCode = number.isoCode; });
//     phone->setOnSavedNumber([](const PhoneNumber &number) {
//         qCDebug(lcProfileData).noquote() << "On Saved: " + number.toString(); });

#include "widgets/CountryPickerDialog.h"
#include "widgets/FormField.h"
#include "widgets/PhoneNumber.h"
#include "widgets/PhoneNumberModel.h"
#include "widgets/TextEditingValue.h"

#include <QPointer>

class CountryButton;
class QLineEdit;
class TextEditingController;

class PhoneNumberField : public FormField
{
    Q_OBJECT
public:
    // A null controller gives the field one of its own.
    explicit PhoneNumberField(TextEditingController *controller = nullptr,
                              const PhoneNumber &initialValue = PhoneNumber::forCountry(QStringLiteral("GB")),
                              QWidget *parent = nullptr);

    // What the field says under its box when the phone-number library cannot
    // be loaded.
    static QString missingLibraryText();

    // The number's text as shown.
    QString mobileNo() const;
    // The ISO 3166-1 alpha-2 code of the chosen country ("GB" until another is chosen).
    QString mobileCountryCode() const { return m_model.regionCode(); }
    const Country &country() const { return m_model.country(); }
    // The current value as reported by inputChanged.
    PhoneNumber value() const;
    // Whether libphonenumber takes the text as a valid number.
    bool isValidNumber() const;

    // Chooses a country as the picker does (the text is laid out for it and
    // inputChanged is reported); false for a code that is not listed.
    bool setCountry(const QString &isoCode);
    // Chooses a country and keeps the text as it is (a stored number shown
    // as it was stored); nothing when it is the country shown already.
    void setCountryKeepingText(const QString &isoCode);
    // Empties the number; the country stays.
    void clear();

    // Turns formatting as you type on (the default) or off.
    void setFormatInput(bool format);
    bool formatsInput() const { return m_model.formatsAsYouType(); }

    // Called by Form::save() with the current value. (FormField::setOnSaved,
    // which gets the text, replaces this.)
    void setOnSavedNumber(std::function<void(const PhoneNumber &)> onSaved) { m_onSavedNumber = std::move(onSaved); }

    QString valueText() const override { return mobileNo(); }
    TextEditingController *controller() const { return m_controller; }
    QLineEdit *lineEdit() const { return m_lineEdit; }
    CountryButton *countryButton() const { return m_countryButton; }
    // The picker while it is open.
    CountryPickerDialog *picker() const { return m_picker; }

    QSize sizeHint() const override;

public slots:
    // Opens the country picker over the window.
    void openCountryPicker();

signals:
    // Every change of the text or the country.
    void inputChanged(const PhoneNumber &number);
    // Every change too: whether the number is now valid.
    void inputValidated(bool valid);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void editorEdited();
    void controllerChanged();
    void setEditorValue(const TextEditingValue &value);
    TextEditingValue editorValue() const;
    void publish();

    QPointer<TextEditingController> m_controller;
    PhoneNumberModel m_model;
    QWidget *m_box;
    CountryButton *m_countryButton;
    QLineEdit *m_lineEdit;
    QPointer<CountryPickerDialog> m_picker;
    std::function<void(const PhoneNumber &)> m_onSavedNumber;
    // The editor's value after the last accepted edit.
    TextEditingValue m_committed;
    bool m_syncing = false;
};
