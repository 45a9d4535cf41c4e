#include "pages/readingdesktop/sedentary/SedentaryInfoCard.h"

#include "global/Settings.h"
#include "platform/api/PluginRegistry.h"
#include "platform/api/UrlLauncherPlugin.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AppStyle.h"
#include "widgets/FocusRing.h"
#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Return and Enter on the quote open its one link, however the quote got
// the keyboard: Qt's label opens a link by keyboard only once Tab has
// marked it, and a dialog that gives the quote the keyboard marks none.
class ReturnOpensGuidelines : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (!AppStyle::isPlainReturn(static_cast<QKeyEvent *>(event)))
            return false;
        SedentaryInfoCard::openGuidelines();
        return true;
    }
};

// A run of text, bold or not.
struct Span
{
    QString text;
    bool bold = false;
};

const QString kBreak = QStringLiteral("\n\n");

const QList<Span> &explanationSpans()
{
    static const QList<Span> spans = {
        {QStringLiteral("Sedentary time is the amount of time you have been working on your computer.") + kBreak},
        {QStringLiteral("Longest: "), true},
        {QStringLiteral("The longest amount of time you have worked without taking a break.") + kBreak},
        {QStringLiteral("Shortest: "), true},
        {QStringLiteral("The shortest amount of time you have worked without taking a break.") + kBreak},
        {QStringLiteral("Total: "), true},
        {QStringLiteral("The total amount of time you have been working. This is the sum of all your work sessions.")
         + kBreak
         + QStringLiteral("A session ends when you take a break, and a new session begins when you resume work after "
                          "taking a break.")
         + kBreak},
        {QStringLiteral("According to the World Health Organization (WHO):"), true},
    };
    return spans;
}

QString quoteBody()
{
    return QStringLiteral("In adults, physical activity confers benefits for the following health outcomes: improved "
                          "all-cause mortality, cardiovascular disease mortality, incident hypertension, incident "
                          "site- specific cancers, incident type-2 diabetes, mental health (reduced symptoms of "
                          "anxiety and depression); cognitive health, and sleep; measures of adiposity may also "
                          "improve.")
        + kBreak + QStringLiteral("See Source: ");
}

QString html(const QString &text)
{
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

QLabel *selectableText(const QString &richText, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(richText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(WidgetStyle::inter(16));
    label->setStyleSheet(QStringLiteral("color: #3A3F5C; background: transparent;"));
    // Read-only: the context menu offers Copy and Select All only. No stop
    // of Tab: the keyboard has nothing to do in a text.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

QString SedentaryInfoCard::explanationText()
{
    QString text;
    for (const Span &span : explanationSpans())
        text += span.text;
    return text;
}

QString SedentaryInfoCard::quoteText()
{
    return quoteBody() + linkText();
}

QString SedentaryInfoCard::linkText()
{
    return QStringLiteral("WHO guidelines on physical activity and sedentary behaviour");
}

SedentaryInfoCard::SedentaryInfoCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sedentaryInfoCard"));
    setCursor(Qt::PointingHandCursor);

    QString explanation;
    for (const Span &span : explanationSpans())
        explanation += span.bold ? QStringLiteral("<b>") + html(span.text) + QStringLiteral("</b>") : html(span.text);
    m_explanation = selectableText(QStringLiteral("<div style=\"line-height:130%;\">") + explanation
                                       + QStringLiteral("</div>"),
                                   this);
    m_explanation->setObjectName(QStringLiteral("sedentaryExplanation"));
    m_explanation->setAccessibleDescription(explanationText());

    const QString address = QUrl(Settings::sedentaryGuidelinesUrl()).toString(QUrl::FullyEncoded);
    m_quote = selectableText(QStringLiteral("<div style=\"line-height:130%;\">") + html(quoteBody())
                                 + QStringLiteral("<a href=\"") + address.toHtmlEscaped()
                                 + QStringLiteral("\" style=\"color:#1A5FD0; text-decoration:underline;\">")
                                 + html(linkText()) + QStringLiteral("</a></div>"),
                             this);
    m_quote->setObjectName(QStringLiteral("sedentaryQuote"));
    // What the keyboard stops at is the link: read as one, named by it,
    // with the quote as its description.
    AccessibleWidgets::setRole(m_quote, QAccessible::Link, linkText());
    m_quote->setAccessibleDescription(quoteText());
    // The link is a stop of Tab (Return opens it), with the focus ring
    // round the quote's box.
    m_quote->setTextInteractionFlags(m_quote->textInteractionFlags() | Qt::LinksAccessibleByMouse
                                     | Qt::LinksAccessibleByKeyboard);
    m_quote->setOpenExternalLinks(false);
    connect(m_quote, &QLabel::linkActivated, this, [] { openGuidelines(); });
    m_quote->installEventFilter(new ReturnOpensGuidelines(m_quote));

    // The quote sits in a pale box with an accent bar at its left.
    auto *quoteBox = new QFrame(this);
    quoteBox->setObjectName(QStringLiteral("sedentaryQuoteBox"));
    quoteBox->setAttribute(Qt::WA_StyledBackground);
    quoteBox->setStyleSheet(QStringLiteral("#sedentaryQuoteBox { background: #F2F6FF; border: none;"
                                           " border-left: 4px solid #444C85;"
                                           " border-top-right-radius: 6px; border-bottom-right-radius: 6px; }"));
    auto *quoteLayout = new QVBoxLayout(quoteBox);
    quoteLayout->setContentsMargins(16, 10, 16, 10);
    // The keyboard's ring goes round the quote, a little apart from it.
    auto *ringBox = new QWidget(quoteBox);
    ringBox->setObjectName(QStringLiteral("sedentaryQuoteRing"));
    auto *ringLayout = new QVBoxLayout(ringBox);
    ringLayout->setContentsMargins(8, 8, 8, 8);
    ringLayout->addWidget(m_quote);
    quoteLayout->addWidget(ringBox);
    FocusRing::setFrame(m_quote, ringBox, 6);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(48, 40, 48, 40);
    column->setSpacing(14);
    column->addWidget(m_explanation);
    column->addWidget(quoteBox);
    column->addStretch(1);
}

bool SedentaryInfoCard::openGuidelines()
{
    const QUrl address(Settings::sedentaryGuidelinesUrl());
    const std::shared_ptr<UrlLauncherPlugin> launcher = PluginRegistry::instance().get<UrlLauncherPlugin>();
    if (!launcher || !launcher->canLaunch(address))
        return false;
    return launcher->launch(address);
}
