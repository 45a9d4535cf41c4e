#pragma once

// The GIF and sticker picker: getGif() shows the picker as a modal sheet
// over the window of `context` (opening at 0.75 of the window's height, up to
// 0.9 when pulled, corners rounded with radius 16) and gives the item the
// user picked, or nothing when the sheet was closed without a choice.
//
//     const auto item = co_await Giphy::getGif(this);
//     if (item) send(item->previewGifUrl());

#include "model/giphy/GiphyObject.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class GiphyClient;
class QWidget;

namespace giphy {

class GiphySheet;

class Giphy
{
public:
    Giphy() = delete;

    static QCoro::Task<std::optional<GiphyObject>> getGif(QWidget *context);
    // The same with a client of the caller's (tests).
    static QCoro::Task<std::optional<GiphyObject>> getGif(QWidget *context, std::shared_ptr<GiphyClient> client);

    // The sheet shown now, if any (tests and screenshots).
    static GiphySheet *openSheet();
};

} // namespace giphy
