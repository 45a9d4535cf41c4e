#include "widgets/Error.h"
#include "widgets/AccessibleWidgets.h"

#include "widgets/ElevatedButton.h"
#include "widgets/FocusReturn.h"
#include "widgets/PlainLabel.h"
#include "widgets/TabOrder.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QVBoxLayout>

Error::Error(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
    , m_label(plainLabel(message, WidgetStyle::inter(18), WidgetStyle::errorRed(), this))
    , m_retry(new ElevatedButton(QStringLiteral("Retry"), std::move(onRetry), this))
{
    m_label->setObjectName(QStringLiteral("errorMessage"));
    // An alert from the start: what a screen reader acts on is an alert
    // becoming shown, so the role is there before it shows.
    AccessibleWidgets::alert(m_label);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // A page's style sheet that sets a text colour would win over the
    // palette; the label's own sheet wins over every inherited one.
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(WidgetStyle::errorRed().name()));

    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setPadding({20, 20, 20, 20});
    m_retry->setRadius(4);
    m_retry->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The label spans the whole width (its text centred in it): a wrapped
    // label placed with an alignment gets the height of another width and
    // loses its first and last lines.
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_label);
    column->addSpacing(8);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QString Error::message() const
{
    return m_label->text();
}

void Error::setMessage(const QString &message)
{
    if (m_label->text() != message)
        m_label->setText(message);
}

bool Error::showFailure(const QString &failure)
{
    const bool news = !failure.isEmpty() && (isHidden() || failure != message());
    // A new failure shows its alert anew (a reader tells of an alert as it
    // becomes shown); the keyboard stays where it is.
    if (news)
        m_label->hide();
    setMessage(failure);
    setVisible(!failure.isEmpty());
    if (news)
        m_label->show();
    return !failure.isEmpty();
}

void Error::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The control the failure came from (a search, a tab); not the side
    // menu's entry that opened the page.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        FocusReturn::setOpener(this, FocusReturn::isKeptOut(focus) ? nullptr : focus);
}
