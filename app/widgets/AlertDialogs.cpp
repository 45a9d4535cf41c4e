#include "widgets/AlertDialogs.h"

#include "networking/FailureMessage.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/CircularProgressIndicator.h"
#include "widgets/OverlayDialog.h"
#include "widgets/ElevatedButton.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/PrimaryButton.h"
#include "widgets/WidgetStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

ElevatedButton *alertButton(const QString &label, std::function<void()> onPressed, QWidget *parent)
{
    auto *button = new ElevatedButton(label, std::move(onPressed), parent);
    button->setBackground(WidgetStyle::primary());
    button->setFilledWhenDisabled(true); // filled in every state
    button->setMinimumWidth(64);
    return button;
}

// The body of an alert: the message (24 around it, 20 above) and a row of
// buttons at the end, 8 around and between them.
QWidget *alertBody(QWidget *message, const QList<ElevatedButton *> &buttons)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *messageBox = new QVBoxLayout;
    messageBox->setContentsMargins(24, 20, 24, 24);
    messageBox->addWidget(message);
    column->addLayout(messageBox);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 0, 8, 8);
    actions->setSpacing(8);
    actions->addStretch(1);
    for (ElevatedButton *button : buttons) {
        button->setParent(body);
        actions->addWidget(button);
    }
    column->addLayout(actions);
    return body;
}

// The alerts open now, so that a kind or a text already on screen is not
// stacked again.
QList<QPointer<OverlayDialog>> &openAlerts()
{
    static QList<QPointer<OverlayDialog>> alerts;
    return alerts;
}

const char *const alertTextProperty = "alertText";
const char *const alertKindProperty = "alertKind";

// The open alert over the context's window with this text or of this kind.
OverlayDialog *openAlertLike(QWidget *context, const QString &text, const QString &kind)
{
    QWidget *window = context ? context->window() : nullptr;
    openAlerts().removeIf([](const QPointer<OverlayDialog> &alert) { return !alert || alert->isFinished(); });
    for (const QPointer<OverlayDialog> &alert : std::as_const(openAlerts())) {
        const bool alike = alert->property(alertTextProperty).toString() == text
            || (!kind.isEmpty() && alert->property(alertKindProperty).toString() == kind);
        if (alike && (!window || alert->window() == window))
            return alert;
    }
    return nullptr;
}

// Opens `body` as an alert of `width` with the text `text` and of `kind`:
// Return presses `main`, Escape runs `onEscape` (or closes the alert when
// there is none).
OverlayDialog *openAlert(QWidget *context, const QString &text, const QString &kind, QWidget *body, int width,
                         ElevatedButton *main, std::function<void()> onEscape)
{
    auto *alert = new OverlayDialog(body, QSize(width, 0));
    alert->setProperty(alertTextProperty, text);
    alert->setProperty(alertKindProperty, kind);
    alert->setEscapeAction(onEscape ? std::move(onEscape) : std::function<void()>([alert] { alert->dismiss(); }));
    QPointer<ElevatedButton> button = main;
    alert->setReturnAction([button] {
        if (button && button->isEnabled())
            button->click();
    });
    openAlerts().append(alert);
    AccessibleWidgets::setRole(alert, QAccessible::AlertMessage, text);
    alert->open(context);
    AccessibleWidgets::alert(alert);
    if (main->isEnabled())
        main->setFocus(Qt::OtherFocusReason);
    return alert;
}

QPalette bodyPalette(const QPalette &base)
{
    QPalette palette = base;
    palette.setColor(QPalette::WindowText, WidgetStyle::bodyText());
    return palette;
}

} // namespace

QString emailNotVerifiedText()
{
    return QStringLiteral("It seems you haven't verified your email. Please verify email from your mail. If you "
                          "didn't get mail, please click on send again.");
}

OverlayDialog *showAlertDialog(QWidget *context, const QString &given, std::function<void()> onOk,
                               const QString &kind)
{
    // An alert always has words, for the eye and for a screen reader: one
    // handed nothing to say (a refusal without a message) gives the general
    // sentence.
    const QString message = given.trimmed().isEmpty() ? FailureMessage::somethingWentWrong : given;
    // One of a kind and the same text once: a burst of failures is one
    // alert, not a stack, whatever each of them says.
    if (OverlayDialog *open = openAlertLike(context, message, kind))
        return open;

    // The message is often the server's own.
    auto *label = new PlainLabel(message);
    label->setObjectName(QStringLiteral("alertMessage"));
    label->setWordWrap(true);
    label->setFont(WidgetStyle::bodyFont());
    label->setPalette(bodyPalette(label->palette()));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *ok = alertButton(QStringLiteral("OK"), onOk, nullptr);
    ok->setObjectName(QStringLiteral("alertOk"));
    // As wide as the message on one line, within 280 to 560.
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(message) + 2;
    return openAlert(context, message, kind, alertBody(label, {ok}), qBound(280, textWidth + 48, 560), ok,
                     std::move(onOk));
}

OverlayDialog *showAlertDialogSend(QWidget *context, std::function<void()> onOk, std::function<void()> onSend)
{
    if (OverlayDialog *open = openAlertLike(context, emailNotVerifiedText(), QString()))
        return open;

    auto *label = new MaxLinesLabel(emailNotVerifiedText(), 2);
    label->setObjectName(QStringLiteral("alertMessage"));
    label->setFont(WidgetStyle::bodyFont());
    label->setPalette(bodyPalette(label->palette()));

    auto *ok = alertButton(QStringLiteral("OK"), onOk, nullptr);
    ok->setObjectName(QStringLiteral("alertOk"));
    auto *send = alertButton(QStringLiteral("Send"), std::move(onSend), nullptr);
    send->setObjectName(QStringLiteral("alertSend"));
    // Wide enough for the text on two lines (the window permitting).
    OverlayDialog *alert = openAlert(context, emailNotVerifiedText(), QString(), alertBody(label, {ok, send}),
                                     label->naturalWidth() / 2 + 48 + 40, send, std::move(onOk));
    return alert;
}

TextFormField *textFormField(TextEditingController *controller, const QString &hintText,
                             TextInputFormatters inputFormatters, KeyboardType keyboardType,
                             TextInputAction textInputAction, FieldValidator validator,
                             const TextFormFieldOptions &options)
{
    return new TextFormField(controller, hintText, std::move(inputFormatters), keyboardType, textInputAction,
                             std::move(validator), options);
}

PrimaryButton *getPrimaryButtonShowLoader(QWidget *context, const QString &label, std::function<void()> onPressed,
                                          bool loading)
{
    return new PrimaryButton(label, std::move(onPressed), loading, context);
}

QWidget *setUpButtonChild(bool loading, const QString &label)
{
    if (loading) {
        auto *spinner = new CircularProgressIndicator(Qt::white, 2);
        spinner->setObjectName(QStringLiteral("buttonSpinner"));
        spinner->setFixedSize(25, 25);
        return spinner;
    }
    auto *text = ElevatedButton::makeLabel(label, WidgetStyle::inter(16));
    text->setObjectName(QStringLiteral("buttonLabel"));
    return text;
}
