/*
 * Builds the panel that asks for agreement before the advisory feedback: an info mark, a title,
 * body paragraphs shown as rich text, and Reject and Proceed buttons that call back into
 * AdvisoryFlow. The buttons capture the flow through a QPointer, so a press after the flow is gone
 * does nothing. The title and body texts are static, so they can be read without building a panel.
 */
#include "pages/readingdesktop/advisory/AdvisoryDisclaimer.h"

#include "pages/readingdesktop/advisory/AdvisoryFlow.h"
#include "widgets/ElevatedButton.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A round "i" in the primary colour on a pale disc.
class DisclaimerInfoMark : public QWidget
{
public:
    explicit DisclaimerInfoMark(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        // A fixed size keeps the drawing coordinates below true: the centre is at 36,36.
        setFixedSize(72, 72);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A disc in the primary colour at alpha 28 fills the whole square. The dot and stem of the
        // "i" are drawn over it in the full colour.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor pale = WidgetStyle::primary();
        pale.setAlpha(28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pale);
        painter.drawEllipse(rect());
        painter.setBrush(WidgetStyle::primary());
        const QPointF centre = QRectF(rect()).center();
        // The dot is 8 across with its top 19 above the centre, so it spans 17 to 25 in a 72 box.
        // The stem runs from 30 to 54, and its radius of half its width rounds both ends.
        painter.drawEllipse(QRectF(centre.x() - 4, centre.y() - 19, 8, 8));
        painter.drawRoundedRect(QRectF(centre.x() - 3.5, centre.y() - 6, 7, 24), 3.5, 3.5);
    }
};

// Both buttons are built here, so they share colour, shape and a fixed size of 130 by 35.
ElevatedButton *choiceButton(const QString &label, std::function<void()> onPressed)
{
    auto *button = new ElevatedButton(label, std::move(onPressed));
    button->setBackground(WidgetStyle::primary());
    // Corners of 30 on a 35 high button: fully round ends.
    button->setRadius(35 / 2.0);
    // Padding is zero, so the label is centred in the fixed width and not pushed by margins.
    button->setPadding({0, 0, 0, 0});
    button->setFixedSize(130, 35);
    return button;
}

} // namespace

QString AdvisoryDisclaimer::titleText()
{
    return QStringLiteral("Important Notice Regarding Usage of the Personalised Feedback tools.");
}

QString AdvisoryDisclaimer::bodyText()
{
    return QStringLiteral(
               "While we have safeguards in place, the personalised feedback tools (\u201CWhat does my Heart Rate "
               "mean?\u201D and \u201CWhat does my SpO2 mean?\u201D), may occasionally generate incorrect or "
               "misleading information. It should not be considered as personalised medical advice or relied upon "
               "to make decisions regarding your health or well-being. For medical advice, diagnosis, or treatment, "
               "always consult a qualified healthcare professional who can evaluate your specific circumstances and "
               "provide appropriate guidance.")
        + QStringLiteral("\n\n")
        + QStringLiteral("By clicking \"Proceed\" you are agreeing that you have read and understood the above "
                         "disclaimer.");
}

AdvisoryDisclaimer::AdvisoryDisclaimer(AdvisoryFlow &flow, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("advisoryDisclaimerPanel"));
    // The buttons may outlive the flow, so they capture this guard and not the reference.
    QPointer<AdvisoryFlow> guardedFlow(&flow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(56, 48, 56, 44);
    column->setSpacing(0);

    // From the top down; the buttons keep to the bottom.
    auto *mark = new DisclaimerInfoMark(this);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    column->addSpacing(28);

    auto *title = new QLabel(titleText(), this);
    title->setObjectName(QStringLiteral("disclaimerTitle"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignHCenter);
    title->setFont(WidgetStyle::inter(22, QFont::DemiBold));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF1F2340));
    title->setPalette(titlePalette);
    column->addWidget(title);
    column->addSpacing(24);

    // The paragraphs with some air between the lines, an empty line between them.
    QString html;
    // The body is split at its blank line. Each paragraph becomes a p element with no margin. An
    // empty paragraph between them stands in for the gap, because the margins are zero.
    const QStringList paragraphs = bodyText().split(QStringLiteral("\n\n"));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            html += QStringLiteral("<p style=\"margin:0; line-height:135%;\">&nbsp;</p>");
        // Escaping keeps quotes and other markup characters in the text showing as text in the
        // rich-text label.
        html += QStringLiteral("<p style=\"margin:0; line-height:135%;\">") + paragraphs[i].toHtmlEscaped()
            + QStringLiteral("</p>");
    }
    auto *body = new QLabel(this);
    body->setObjectName(QStringLiteral("disclaimerBody"));
    body->setTextFormat(Qt::RichText);
    body->setText(html);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->setFont(WidgetStyle::inter(16));
    QPalette bodyPalette = body->palette();
    bodyPalette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF3A3F5C));
    body->setPalette(bodyPalette);
    // Screen readers get the plain text, not the HTML built above.
    body->setAccessibleDescription(bodyText());
    column->addWidget(body);
    // The stretch takes all spare height, which keeps the buttons at the bottom.
    column->addStretch(1);
    column->addSpacing(32);

    m_reject = choiceButton(QStringLiteral("Reject"), [guardedFlow] {
        // Each button checks the guard, so a press after the flow is destroyed is dropped.
        if (guardedFlow)
            guardedFlow->onReject();
    });
    m_reject->setObjectName(QStringLiteral("disclaimerReject"));
    m_proceed = choiceButton(QStringLiteral("Proceed"), [guardedFlow] {
        if (guardedFlow)
            guardedFlow->onProceed(); // runs on by itself
    });
    m_proceed->setObjectName(QStringLiteral("disclaimerProceed"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(24);
    // The stretches on both sides centre the pair, 24 apart.
    buttons->addStretch(1);
    buttons->addWidget(m_reject);
    buttons->addWidget(m_proceed);
    buttons->addStretch(1);
    column->addLayout(buttons);
}
