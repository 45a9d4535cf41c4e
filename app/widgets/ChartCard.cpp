/*
 * Builds the white rounded card that holds a chart, along with the hidden error and loading views
 * that stand in for the chart. create returns the frame and hands back its new layout through the
 * out-parameter. addPlaceholders then appends both views to that layout for the caller to show or
 * hide.
 */
#include "widgets/ChartCard.h"

#include "widgets/Error.h"
#include "widgets/Loading.h"

#include <QFrame>
#include <QVBoxLayout>

QFrame *ChartCard::create(const QMargins &margins, QVBoxLayout **layout)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("chartCard"));
    // Lets the style sheet, which selects the frame by its object name, paint the frame's
    // background.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#chartCard { background: white; border: 1px solid #E1E7F5; border-radius: 14px; }"));
    *layout = new QVBoxLayout(card);
    (*layout)->setContentsMargins(margins);
    return card;
}

ChartCard::Placeholders ChartCard::addPlaceholders(QVBoxLayout *layout, int height, std::function<void()> retry)
{
    Placeholders placeholders;
    placeholders.error = new Error(QString(), std::move(retry));
    placeholders.error->setObjectName(QStringLiteral("chartError"));
    // Both views get the chart's height as their minimum, so a placeholder shown in place of the
    // chart need not shrink the card.
    placeholders.error->setMinimumHeight(height);
    placeholders.error->hide();
    layout->addWidget(placeholders.error);
    placeholders.loading = new Loading(QString());
    placeholders.loading->setObjectName(QStringLiteral("chartLoading"));
    placeholders.loading->setMinimumHeight(height);
    placeholders.loading->hide();
    layout->addWidget(placeholders.loading);
    return placeholders;
}
