/*
 * Builds a statistics tile as a styled card with a title label above a larger value label.
 * setValueText keeps the value's text and its muted or normal colour in step with what it was last
 * given.
 */
#include "pages/readingdesktop/heartrate/StatisticsTile.h"

#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QVBoxLayout>

StatisticsTile::StatisticsTile(const QString &title, QWidget *parent)
    : QFrame(parent)
    , m_title(new QLabel(title, this))
    , m_value(new PlainLabel(this))
{
    // The object name is the selector in the style sheet below, so renaming it loses the card's
    // background, border and rounded corners.
    setObjectName(QStringLiteral("statisticsTile"));
    // Asks Qt to paint the style sheet's background and border for this widget.
    setAttribute(Qt::WA_StyledBackground);
    // The second rule makes both child labels transparent and borderless, so the card's fill shows
    // through them.
    setStyleSheet(QStringLiteral("#statisticsTile { background: #F2F6FF; border: 1px solid #E1E7F5; border-radius: 14px; }"
                                 "#statisticsTile QLabel { background: transparent; border: none; }"));
    setMinimumHeight(104);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(6);

    m_title->setObjectName(QStringLiteral("tileTitle"));
    m_title->setFont(WidgetStyle::inter(15, QFont::Medium));
    m_title->setStyleSheet(QStringLiteral("color: #5E6E91;"));
    column->addWidget(m_title);

    m_value->setObjectName(QStringLiteral("tileValue"));
    m_value->setFont(WidgetStyle::inter(30, QFont::DemiBold));
    m_value->setStyleSheet(QStringLiteral("color: #1F2A56;"));
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_value);
    column->addStretch(1);
}

void StatisticsTile::setValueText(const QString &text, bool muted)
{
    // Each step runs only on a change, so repeated redraws with the same value leave the label
    // alone. m_muted starts false to match the colour set in the constructor, so the first unmuted
    // call restyles nothing.
    if (m_value->text() != text)
        m_value->setText(text);
    if (m_muted != muted) {
        m_muted = muted;
        m_value->setStyleSheet(muted ? QStringLiteral("color: #B4BACB;") : QStringLiteral("color: #1F2A56;"));
    }
}

QString StatisticsTile::valueText() const
{
    return m_value->text();
}

QString StatisticsTile::title() const
{
    return m_title->text();
}
