#include "widgets/Loading.h"

#include "widgets/CircularProgressIndicator.h"
#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QVBoxLayout>

Loading::Loading(const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(message, this))
    , m_spinner(new CircularProgressIndicator(WidgetStyle::lightGreen(), 4, this))
{
    m_label->setObjectName(QStringLiteral("loadingMessage"));
    m_label->setFont(WidgetStyle::inter(24));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setVisible(!message.isEmpty());
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, WidgetStyle::bodyText());
    m_label->setPalette(palette);
    m_spinner->setFixedSize(36, 36);

    // The label spans the whole width (its text centred in it): a wrapped
    // label placed with an alignment gets its narrow size hint as its width,
    // breaks a short message in two and is given the height of another
    // width, which cuts its lines.
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_label);
    column->addSpacing(24);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_delay.setSingleShot(true);
    m_delay.setInterval(showDelayMs);
    connect(&m_delay, &QTimer::timeout, this, [this] { setVisible(m_waiting); });
}

QString Loading::message() const
{
    return m_label->text();
}

void Loading::setWaiting(bool waiting)
{
    m_waiting = waiting;
    if (!waiting) {
        m_delay.stop();
        hide();
    } else if (isHidden() && !m_delay.isActive()) {
        m_delay.start();
    }
}
