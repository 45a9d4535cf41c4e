#pragma once

// The dialogs, form helpers and conversions that screens of every part of the
// application share. The conversions have headers of their own in global/
// (hexadecimal, server times); they are included here so that one include
// gives a screen the whole set.

#include "global/DateConversions.h"
#include "global/HexConversions.h"
#include "widgets/FormField.h"
#include "widgets/OverlayDialog.h"
#include "widgets/TextFormField.h"
#include "widgets/TextInputFormatter.h"

#include <QString>

#include <functional>

class PrimaryButton;
class QWidget;

// The standard alert: the message on white with one "OK" button (filled
// 0xFF444C85, white label) that runs `onOk`; without a callback the button is
// disabled. Modal over the context's window; neither a click outside nor
// "OK" by itself closes it: the callback does, as a rule with
// Navigator::popRoot(QStringLiteral("dialog")). Return and Escape answer it
// like "OK" (Escape closes an alert that has no callback). Returns at once.
// A message that is empty or blank shows the general sentence
// (FailureMessage::somethingWentWrong) instead.
// One alert of a kind at a time: while an alert of the same kind, or with
// the same text, is open over the window, no second one opens and that one
// is returned. The kind names what failed (a load that may fail many times
// over, each time with another message: the comments of every post of a
// topic, an upload once a minute); without one, the text is the kind.
OverlayDialog *showAlertDialog(QWidget *context, const QString &message, std::function<void()> onOk,
                               const QString &kind = QString());

// The e-mail-not-verified alert (its text on at most 2 lines) with "OK"
// running `onOk`, then "Send" running `onSend`. Closed like showAlertDialog;
// Return presses "Send", Escape "OK".
OverlayDialog *showAlertDialogSend(QWidget *context, std::function<void()> onOk, std::function<void()> onSend);

// The text of the e-mail-not-verified alert.
QString emailNotVerifiedText();

// The styled text field of a form (see TextFormField), 4 below what is above.
TextFormField *textFormField(TextEditingController *controller, const QString &hintText,
                             TextInputFormatters inputFormatters, KeyboardType keyboardType,
                             TextInputAction textInputAction, FieldValidator validator,
                             const TextFormFieldOptions &options = {});

// The primary button of a form (see PrimaryButton); flip its loading state
// later with PrimaryButton::setLoading.
PrimaryButton *getPrimaryButtonShowLoader(QWidget *context, const QString &label, std::function<void()> onPressed,
                                          bool loading);

// What the primary button shows: a white spinner (stroke 2) in a 25 x 25 box
// while loading, otherwise the label in white, Inter 16.
QWidget *setUpButtonChild(bool loading, const QString &label);
