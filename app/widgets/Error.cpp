#include "widgets/Error.h"

#include "widgets/ElevatedButton.h"
#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QVBoxLayout>

Error::Error(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(message, this))
    , m_retry(new ElevatedButton(QStringLiteral("Retry"), std::move(onRetry), this))
{
    m_label->setFont(WidgetStyle::inter(18));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, WidgetStyle::errorRed());
    m_label->setPalette(palette);

    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setPadding({20, 20, 20, 20});
    m_retry->setRadius(4);
    m_retry->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QString Error::message() const
{
    return m_label->text();
}
