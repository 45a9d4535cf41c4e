/*
 * Lays out the forgot-password card as one column inside a Form: heading, explanation, email field
 * and Retrieve button. The button and submitting the field share one send closure, which calls the
 * login state's sendForgotPasswordMail. paintEvent draws a thin rounded outline around the email
 * input's box.
 */
#include "pages/login/DialogWithTextField.h"

#include "pages/login/LoginPageState.h"
#include "widgets/AlertDialogs.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Form.h"
#include "widgets/LengthLimitingTextInputFormatter.h"
#include "widgets/NoLeadingSpaceFormatter.h"
#include "widgets/TextFormField.h"
#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

DialogWithTextField::DialogWithTextField(LoginPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_form(new Form(this))
{
    setObjectName(QStringLiteral("forgotPasswordDialog"));
    setFixedSize(600, 300);
    m_form->setObjectName(QStringLiteral("forgotForm"));

    // Held in a QPointer, so a press after the state is destroyed does nothing instead of calling
    // through a dangling pointer.
    QPointer<LoginPageState> owner(state);
    auto send = [owner] {
        if (owner)
            owner->sendForgotPasswordMail();
    };

    // One palette copy sets the body text colour on both the heading and the explanation.
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::WindowText, WidgetStyle::bodyText());

    m_heading = new QLabel(QStringLiteral("FORGOT YOUR PASSWORD?"), m_form);
    m_heading->setObjectName(QStringLiteral("forgotHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(WidgetStyle::inter(18, QFont::Bold));
    m_heading->setPalette(textPalette);

    m_explanation = new QLabel(QStringLiteral("Please enter the email address you used for signing up \n"
                                              " We will send you instructions for resetting your password."),
                               m_form);
    m_explanation->setObjectName(QStringLiteral("forgotExplanation"));
    m_explanation->setAlignment(Qt::AlignCenter);
    m_explanation->setWordWrap(true);
    m_explanation->setFont(WidgetStyle::inter(14));
    m_explanation->setPalette(textPalette);

    TextFormFieldOptions options;
    options.onFieldSubmitted1 = [send](const QString &) { send(); };
    // The field drops leading spaces, keeps at most 50 characters and is checked by
    // validateEmailDialog when the form validates.
    m_emailField = textFormField(&state->forgotEmailController, QStringLiteral("Email"),
                                 {std::make_shared<NoLeadingSpaceFormatter>(),
                                  std::make_shared<LengthLimitingTextInputFormatter>(50)},
                                 KeyboardType::EmailAddress, TextInputAction::Done,
                                 &LoginPageState::validateEmailDialog, options);
    m_emailField->setObjectName(QStringLiteral("forgotEmailField"));
    m_emailField->setParent(m_form);
    m_emailField->setFixedWidth(350);

    m_retrieveButton = new ElevatedButton(QStringLiteral("Retrieve Password"), send, m_form);
    m_retrieveButton->setObjectName(QStringLiteral("retrieveButton"));
    m_retrieveButton->setBackground(WidgetStyle::primary());
    m_retrieveButton->setRadius(7);
    m_retrieveButton->setPadding({20, 0, 20, 0});
    m_retrieveButton->setFixedHeight(42);
    m_retrieveButton->setCursor(Qt::PointingHandCursor);

    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(32, 28, 32, 24);
    column->setSpacing(0);
    column->addWidget(m_heading);
    column->addSpacing(14);
    column->addWidget(m_explanation);
    column->addSpacing(18);
    column->addWidget(m_emailField, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(m_retrieveButton, 0, Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
}

void DialogWithTextField::paintEvent(QPaintEvent *)
{
    // The field is white on the white card: outline its box so it shows.
    QWidget *box = m_emailField->lineEdit() ? m_emailField->lineEdit()->parentWidget() : nullptr;
    // Without a line edit or its parent box there is nothing to outline.
    if (!box)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box origin is mapped into this widget's coordinates. Widening by half a pixel puts the
    // 1-pixel pen just outside the box: for a box at x = 100 the edge becomes 99.5, and the stroke
    // covers 99 to 100.
    const QRectF rect = QRectF(QRect(box->mapTo(this, QPoint(0, 0)), box->size())).adjusted(-0.5, -0.5, 0.5, 0.5);
    painter.setPen(QPen(QColor::fromRgba(0xFFC9CCDA), 1));
    painter.setBrush(Qt::NoBrush);
    // A radius of 7 matches the Retrieve button's corners.
    painter.drawRoundedRect(rect, 7, 7);
}
