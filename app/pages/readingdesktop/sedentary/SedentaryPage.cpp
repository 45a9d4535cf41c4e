#include "pages/readingdesktop/sedentary/SedentaryPage.h"

#include "pages/readingdesktop/sedentary/SedentaryCharts.h"
#include "pages/readingdesktop/sedentary/SedentaryInfoCard.h"
#include "pages/readingdesktop/sedentary/SedentaryPageState.h"
#include "widgets/OverlayDialog.h"

#include <QVBoxLayout>

SedentaryPage::SedentaryPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new SedentaryPageState(this))
{
    setObjectName(QStringLiteral("sedentaryPage"));
    m_view = new PeriodStatisticsView(*m_state, content(*m_state, [this](int) { showDialogFunc(m_view); }), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

QString SedentaryPage::infoTitle()
{
    return QStringLiteral("What does my sedentary time mean?");
}

QString SedentaryPage::tileText(const QString &value)
{
    return value == QLatin1String("0") ? QStringLiteral("-") : value;
}

PeriodStatisticsView::Content SedentaryPage::content(const SedentaryPageState &state,
                                                     std::function<void(int tab)> onButtonPressed)
{
    PeriodStatisticsView::Content content;
    content.title = QStringLiteral("Sedentary Time");
    content.tabTitles = {QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"), QStringLiteral("Year")};
    content.tileTitles = {QStringLiteral("Shortest"), QStringLiteral("Longest"), QStringLiteral("Total")};
    content.buttonText = infoTitle();
    content.durationText = [&state](int period) { return state.texts(period).duration; };
    content.tileText = [&state](int period, int tile) {
        const SedentaryPageState::PeriodTexts &texts = state.texts(period);
        const QString &value = tile == 0 ? texts.shortest : tile == 1 ? texts.longest : texts.total;
        // Empty until the first answer; a period that no pass could fill
        // (a user without any sedentary time) shows a muted "-" rather than
        // a blank that looks like a load that never ends. A figure whose
        // load failed stays blank: the page says that it could not be loaded.
        if (value.isEmpty()) {
            const bool none = state.hasStatisticsPassEnded()
                && state.loadFailure(period, PeriodPageState::Load::Statistics).isEmpty();
            return PeriodStatisticsView::TileText{none ? QStringLiteral("-") : QString(), true};
        }
        return PeriodStatisticsView::TileText{tileText(value), false};
    };
    content.chart = [&state](int period) { return SedentaryCharts::chartSpec(state, period); };
    content.onButtonPressed = std::move(onButtonPressed);
    return content;
}

OverlayDialog *SedentaryPage::showDialogFunc(QWidget *context)
{
    auto *dialog = new OverlayDialog(new SedentaryInfoCard,
                                     QSize(SedentaryInfoCard::cardWidth, SedentaryInfoCard::cardHeight));
    dialog->setObjectName(QStringLiteral("sedentaryInfoDialog"));
    // Named by the question it answers (the button that opens it).
    dialog->setAccessibleName(infoTitle());
    dialog->setCloseOnTapOutside(true);
    dialog->setCloseOnPanelTap(true);
    dialog->setCloseOnEscape(true);
    dialog->open(context);
    return dialog;
}
