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
    m_label->setFont(WidgetStyle::inter(24));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, WidgetStyle::bodyText());
    m_label->setPalette(palette);
    m_spinner->setFixedSize(36, 36);

    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QString Loading::message() const
{
    return m_label->text();
}
