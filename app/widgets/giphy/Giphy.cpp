/*
 * Shows the picker as a bottom sheet and waits for it to close. getGif builds a GiphySheet
 * (starting from trending GIFs unless the sheet has a remembered request), wraps it in a
 * BottomSheet and opens it over `context`. A pick is stored and dismisses the sheet, and the task
 * resumes on the sheet's finished signal. currentSheet() keeps a guarded pointer to the newest
 * sheet's content, so openSheet() gives null once that widget is gone.
 */
#include "widgets/giphy/Giphy.h"

#include "networking/GiphyClient.h"
#include "widgets/BottomSheet.h"
#include "widgets/giphy/GiphySheet.h"

#include <QCoroSignal>
#include <QPointer>

namespace giphy {

namespace {

QPointer<GiphySheet> &currentSheet()
{
    static QPointer<GiphySheet> sheet;
    return sheet;
}

} // namespace

QCoro::Task<std::optional<GiphyObject>> Giphy::getGif(QWidget *context)
{
    co_return co_await getGif(context, GiphyClient::fromSettings());
}

QCoro::Task<std::optional<GiphyObject>> Giphy::getGif(QWidget *context, std::shared_ptr<GiphyClient> client)
{
    // Shared between the coroutine and the selection lambda, so the pick is still readable after
    // the lambda has run and the sheet is dismissed.
    auto chosen = std::make_shared<std::optional<GiphyObject>>();
    auto *content = new GiphySheet(client, GiphyRequest::trendingGifs());
    auto *sheet = new BottomSheet(content);
    sheet->setObjectName(QStringLiteral("giphyBottomSheet"));
    sheet->setFractions(0.75, 0.9);
    sheet->setCornerRadius(16);
    content->setBottomSheet(sheet);
    currentSheet() = content;
    QObject::connect(content, &GiphySheet::selected, sheet, [sheet, chosen](const GiphyObject &item) {
        *chosen = item;
        sheet->dismiss(true);
    });
    sheet->open(context);
    // Resumes on finished whether the sheet was dismissed by a pick or closed by the user; in the
    // second case `chosen` stays empty.
    co_await qCoro(sheet, &BottomSheet::finished);
    // The client is closed only after the sheet has finished, so no page load is still wanted.
    client->close();
    co_return *chosen;
}

GiphySheet *Giphy::openSheet()
{
    return currentSheet();
}

} // namespace giphy
