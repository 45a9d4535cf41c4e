#include "widgets/AlertDialogs.h"

#include "widgets/CircularProgressIndicator.h"
#include "widgets/DialogRoute.h"
#include "widgets/ElevatedButton.h"
#include "widgets/MaxLinesLabel.h"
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

DialogRoute *showAlertDialog(QWidget *context, const QString &message, std::function<void()> onOk)
{
    auto *label = new QLabel(message);
    label->setObjectName(QStringLiteral("alertMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(WidgetStyle::bodyFont());
    label->setPalette(bodyPalette(label->palette()));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *ok = alertButton(QStringLiteral("OK"), std::move(onOk), nullptr);
    ok->setObjectName(QStringLiteral("alertOk"));
    auto *route = new DialogRoute(alertBody(label, {ok}), false);
    // As wide as the message on one line, within 280 to 560.
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(message) + 2;
    route->setPreferredWidth(qBound(280, textWidth + 48, 560));
    route->open(context);
    if (ok->isEnabled())
        ok->setFocus(Qt::OtherFocusReason);
    return route;
}

DialogRoute *showAlertDialogSend(QWidget *context, std::function<void()> onOk, std::function<void()> onSend)
{
    auto *label = new MaxLinesLabel(emailNotVerifiedText(), 2);
    label->setObjectName(QStringLiteral("alertMessage"));
    label->setFont(WidgetStyle::bodyFont());
    label->setPalette(bodyPalette(label->palette()));

    auto *ok = alertButton(QStringLiteral("OK"), std::move(onOk), nullptr);
    ok->setObjectName(QStringLiteral("alertOk"));
    auto *send = alertButton(QStringLiteral("Send"), std::move(onSend), nullptr);
    send->setObjectName(QStringLiteral("alertSend"));
    auto *route = new DialogRoute(alertBody(label, {ok, send}), false);
    // Wide enough for the text on two lines (the window permitting).
    route->setPreferredWidth(label->naturalWidth() / 2 + 48 + 40);
    route->open(context);
    if (send->isEnabled())
        send->setFocus(Qt::OtherFocusReason);
    return route;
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
