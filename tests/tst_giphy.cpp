// The GIF and sticker picker: the stacked-columns layout (column counts and
// widths, placement with ties, squares for items not loaded yet, the scroll
// queries), the transparent placeholder's PNG, and the picker against the
// fake GIPHY service over real HTTP: requests and paging, "Nothing found",
// the service down, the type switch, a reopened picker, a resize, picking
// and dismissing.

#include "AwaitTask.h"
#include "LoadFailures.h"
#include "TestSupport.h"

#include "model/giphy/GiphyCollection.h"
#include "networking/GiphyClient.h"
#include "widgets/BottomSheet.h"
#include "widgets/giphy/FixedWidthVaryingHeightGridDelegate.h"
#include "widgets/giphy/FixedWidthVaryingHeightLayout.h"
#include "widgets/giphy/Giphy.h"
#include "widgets/giphy/GiphyGrid.h"
#include "widgets/giphy/GiphyImageView.h"
#include "widgets/giphy/GiphySheet.h"
#include "widgets/giphy/GridType.h"
#include "widgets/giphy/TransparentImage.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtEndian>
#include <QtTest>

using namespace giphy;

namespace {

// An item whose small rendition has the given size (decimal texts, as GIPHY writes them).
Json item(int width, int height, const char *rendition = "fixed_height_small")
{
    // Only the named rendition varies between items. Every item has the same id "x" and the same
    // 90 × 90 preview_gif, so the layout checks go by index alone.
    Json images = Json::object();
    images[rendition] = {{"url", "http://127.0.0.1:1/x.gif"},
                         {"width", std::to_string(width)},
                         {"height", std::to_string(height)}};
    images["preview_gif"] = {{"url", "http://127.0.0.1:1/preview.gif"}, {"width", "90"}, {"height", "90"}};
    return Json{{"type", "gif"}, {"id", "x"}, {"images", images}};
}

// Builds one loaded page of the given items. The total defaults to their count, leaving nothing to
// load, while a larger total leaves the indices past the items unloaded.
std::shared_ptr<GiphyCollection> collectionOf(GiphyType type, const std::vector<Json> &items,
                                              std::optional<qint64> total = std::nullopt)
{
    GiphyPage page;
    for (const Json &json : items)
        page.data.push_back(GiphyObject::fromJson(json));
    page.count = qint64(items.size());
    // With 1 item and a total of 50, indices 1 to 49 stay unloaded, and itemsNotLoadedAreSquares
    // lays them out anyway.
    page.totalCount = total.value_or(qint64(items.size()));
    return std::make_shared<GiphyCollection>(nullptr, GiphyRequest::trendingGifs().withType(type), page);
}

} // namespace

// initTestCase runs once before all slots and init before each one; the slots run in declaration
// order.
class TestGiphy : public QObject
{
    Q_OBJECT

private:
    // The backend is made once in initTestCase and shared by every test. init clears its overrides
    // and its recorded requests between tests.
    std::unique_ptr<LocalBackend> m_backend;

    // Each call makes a new client with the key "test-key", which requestsAndPaging finds as
    // api_key, and the fake service's base URL.
    std::shared_ptr<GiphyClient> client() const
    {
        return std::make_shared<GiphyClient>(QStringLiteral("test-key"), QString::fromStdString((*m_backend)->baseUrl()));
    }

    // A sheet in a window of its own, shown; its first load is awaited.
    struct ShownSheet
    {
        // window is declared before sheet because members are built in declaration order, and the
        // sheet's initializer takes &window as its parent. The window then deletes the sheet along
        // with itself.
        QWidget window;
        GiphySheet *sheet;

        // The sheet is in no layout. It is sized by hand to fill the window, and each later window
        // resize needs the same setGeometry call again.
        ShownSheet(std::shared_ptr<GiphyClient> client, QSize size = {620, 700})
            : sheet(new GiphySheet(std::move(client), GiphyRequest::trendingGifs(), &window))
        {
            window.resize(size);
            sheet->setGeometry(window.rect());
            window.show();
        }
    };

    // Settled means any state but Loading: Results, Empty or Failed.
    static bool settled(const GiphySheet *sheet) { return sheet->state() != GiphySheet::State::Loading; }

    // Walks up from content, content itself included, through its parents. Returns the first
    // BottomSheet found, or nullptr if there is none.
    static BottomSheet *sheetOf(QWidget *content)
    {
        for (QWidget *w = content; w; w = w->parentWidget()) {
            if (auto *sheet = qobject_cast<BottomSheet *>(w))
                return sheet;
        }
        return nullptr;
    }

    // Counts the requests to path whose offset is "0", that is, each first-page load, leaving out
    // pages fetched while scrolling. Every recorded request to path must carry an offset, because
    // find's result is dereferenced without a check against end.
    std::size_t firstPageRequests(const std::string &path = "/v1/gifs/trending") const
    {
        std::size_t n = 0;
        for (const RecordedRequest &request : (*m_backend)->requestsTo(path))
            n += request.params.find("offset")->second == "0";
        return n;
    }

private slots:
    void initTestCase()
    {
        m_backend = std::make_unique<LocalBackend>();
    }

    void init()
    {
        // The sheet remembers its last request across instances (see
        // reopeningRestoresTypeAndSearch), so the reset makes each test's sheet start on trending
        // GIFs.
        GiphySheet::resetLastRequest();
        (*m_backend)->clearOverrides();
        // A page the previous test's sheet asked for may still be on its
        // way: it must not count as this test's.
        QTRY_VERIFY(!requestsInFlight());
        (*m_backend)->clearRequests();
    }

    // --- Layout ---------------------------------------------------------------------

    void columnsForWidthAndType_data()
    {
        // In every row, columnWidth = (width − 4 × (columns − 1)) / columns. For example, 500 for
        // GIFs gives (500 − 8) / 3 = 164, and 200 gives (200 − 4) / 2 = 98, two columns being the
        // least.
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("columnWidth");
        QTest::newRow("500, GIFs") << 500.0 << int(GiphyType::gifs) << 3 << 164.0;
        QTest::newRow("500, stickers") << 500.0 << int(GiphyType::stickers) << 4 << 122.0;
        QTest::newRow("200, GIFs: at least 2") << 200.0 << int(GiphyType::gifs) << 2 << 98.0;
        QTest::newRow("500, emoji") << 500.0 << int(GiphyType::emoji) << 6 << (500.0 - 20) / 6;
        QTest::newRow("1000, GIFs") << 1000.0 << int(GiphyType::gifs) << 6 << (1000.0 - 20) / 6;
    }

    void columnsForWidthAndType()
    {
        QFETCH(double, width);
        QFETCH(int, type);
        QFETCH(int, columns);
        QFETCH(double, columnWidth);
        // The collection is empty: the layout here depends only on the width and the collection's
        // type.
        const auto source = collectionOf(GiphyType(type), {});
        FixedWidthVaryingHeightGridDelegate delegate(source.get());
        // getLayout hands out a reference to a layout that is kept per width.
        FixedWidthVaryingHeightLayout &layout = delegate.getLayout(width);
        QCOMPARE(layout.columnCount(), columns);
        QCOMPARE(layout.columnWidth(), columnWidth);
        QCOMPARE(layout.spacing(), 4.0);
        // The same width gives the same layout; another width a new one.
        QCOMPARE(&delegate.getLayout(width), &layout);
        // A width one larger yields a layout whose column count is what columnCountFor gives for
        // that width and the type's target column width.
        QCOMPARE(delegate.getLayout(width + 1).columnCount(),
                 FixedWidthVaryingHeightGridDelegate::columnCountFor(width + 1,
                     FixedWidthVaryingHeightGridDelegate::targetColumnWidth(GiphyType(type))));
    }

    void placementWithTies()
    {
        // Items 0 to 2 with no height go to columns 0, 1 and 2; item 3 ties
        // everywhere and goes to the first column checked (3 mod 3 = 0);
        // item 4 then goes to the strictly lowest column.
        const auto source = collectionOf(GiphyType::gifs, {item(100, 0), item(100, 0), item(100, 0), item(100, 0),
                                                           item(100, 50), item(100, 100)});
        // There are three columns 164 wide with spacing 4, so column c starts at x = c × 168: 0,
        // 168 and 336. A zero-height item still adds the spacing to its column, which is why item
        // 3 sits at y 4.
        FixedWidthVaryingHeightLayout layout(3, 164, 4, source.get());
        const std::vector<QRectF> &rects = layout.rects();
        QCOMPARE(int(rects.size()), 6);
        QCOMPARE(rects[0], QRectF(0, 0, 164, 0));
        QCOMPARE(rects[1], QRectF(168, 0, 164, 0));
        QCOMPARE(rects[2], QRectF(336, 0, 164, 0));
        QCOMPARE(rects[3], QRectF(0, 4, 164, 0)); // on top of item 0 (bottom 0 + spacing 4)
        // Column heights now: 8, 4, 4. Item 4 starts at column 1 (4 mod 3): 4 is lowest, tie with 2 -> 1.
        QCOMPARE(rects[4], QRectF(168, 4, 164, 82));
        // Heights 8, 90, 4: item 5 starts at column 2 (5 mod 3) = 4, lowest.
        QCOMPARE(rects[5], QRectF(336, 4, 164, 164));
        // Column heights include the spacing after each item's bottom. Column 1 is 4 + 82 + 4 = 90
        // and column 2 is 4 + 164 + 4 = 172, where 82 = 164 × 50 / 100.
        QCOMPARE(layout.columnHeights(), (std::vector<double>{8, 90, 172}));
    }

    void itemsNotLoadedAreSquares()
    {
        // One item is loaded out of a total of 50, so the indices from 1 on exist but are not
        // loaded.
        const auto source = collectionOf(GiphyType::gifs, {item(200, 100)}, 50);
        FixedWidthVaryingHeightLayout layout(2, 98, 4, source.get());
        // rects() holds only the loaded items, while getGeometryForChildIndex also answers for the
        // indices beyond them.
        QCOMPARE(layout.rects().size(), std::size_t(1)); // only the loaded ones at first
        // The 200 × 100 rendition is scaled to width 98: 98 × 100 / 200 = 49 high.
        QCOMPARE(layout.getGeometryForChildIndex(0), QRectF(0, 0, 98, 49));
        // An unloaded item is a 98 × 98 square. It goes to column 1, the lower one, at x = 98 + 4.
        QCOMPARE(layout.getGeometryForChildIndex(1), QRectF(102, 0, 98, 98));
        // Column heights are now 53 and 102, so index 2 goes to column 0 at y = 49 + 4 = 53.
        QCOMPARE(layout.getGeometryForChildIndex(2), QRectF(0, 53, 98, 98));
        // An item without any of the small renditions is a square too.
        const auto other = collectionOf(GiphyType::gifs, {item(300, 100, "original")});
        FixedWidthVaryingHeightLayout plain(2, 98, 4, other.get());
        // With no small rendition, the item is a 98 × 98 square despite its 300 × 100 original.
        QCOMPARE(plain.getGeometryForChildIndex(0), QRectF(0, 0, 98, 98));
        // The first rendition present counts, in the order of the list.
        Json both = item(100, 100, "fixed_width");
        both["images"]["downsized_small"] = {{"url", "u"}, {"width", "100"}, {"height", "50"}};
        const auto ordered = collectionOf(GiphyType::gifs, {both});
        FixedWidthVaryingHeightLayout order(2, 98, 4, ordered.get());
        // The height 49 = 98 × 50 / 100 comes from downsized_small, not from the 100 × 100
        // fixed_width, so downsized_small stands earlier in the list.
        QCOMPARE(order.getGeometryForChildIndex(0).height(), 49.0);
    }

    void scrollQueries()
    {
        const auto source = collectionOf(GiphyType::gifs, {item(100, 100), item(100, 50), item(100, 100)}, 100);
        // There are two columns 100 wide with spacing 4. Item 2 starts at column 0 (2 mod 2) but
        // goes to column 1, whose height of 54 is below column 0's 104.
        FixedWidthVaryingHeightLayout layout(2, 100, 4, source.get());
        // Rects: 0 (0,0,100,100), 1 (104,0,100,50), 2 (104,54,100,100).
        QCOMPARE(layout.getMinChildIndexForScrollOffset(0), 0);
        QCOMPARE(layout.getMinChildIndexForScrollOffset(60), 0);
        // The minimum index is the first item whose bottom reaches the offset. At 60 that is item
        // 0 (bottom 100); at 120 only item 2 (bottom 154) does.
        QCOMPARE(layout.getMinChildIndexForScrollOffset(120), 2);
        QCOMPARE(layout.getMinChildIndexForScrollOffset(1000), 0); // none reaches it
        // The maximum index is the first item whose top lies past the offset. Items 0 and 1 start
        // at 0, and item 2 starts at 54 > 10.
        QCOMPARE(layout.getMaxChildIndexForScrollOffset(10), 2);
        QCOMPARE(layout.getMaxChildIndexForScrollOffset(500), 3); // none: the loaded count
        QCOMPARE(layout.computeMaxScrollOffset(0), 0.0);
        // With all 3 items loaded, the offset is the lowest bottom reached: item 2's 54 + 100 =
        // 154.
        QCOMPARE(layout.computeMaxScrollOffset(3), 154.0);
        QCOMPARE(layout.computeMaxScrollOffset(11), 5 * 100.0 * 2); // estimated: (11 / 2) x w x 2
    }

    void gridTypeText()
    {
        // Each text is "GridType." followed by the enumerator's name.
        QCOMPARE(toString(GridType::stackedColumns), QStringLiteral("GridType.stackedColumns"));
        QCOMPARE(toString(GridType::squareFixedColumns), QStringLiteral("GridType.squareFixedColumns"));
        QCOMPARE(toString(GridType::squareFixedWidth), QStringLiteral("GridType.squareFixedWidth"));
    }

    // --- Placeholder ----------------------------------------------------------------

    void transparentPictureHasValidChunks()
    {
        const QByteArray png = TransparentImage::data();
        // This is the eight-byte PNG signature; the chunks follow from byte 8.
        QCOMPARE(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        QStringList types;
        qsizetype at = 8;
        // Each chunk takes 12 bytes besides its data: a 4-byte big-endian length, a 4-byte type,
        // and a 4-byte CRC after the data.
        while (at + 12 <= png.size()) {
            const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
            // The type and the data together are the bytes the chunk's CRC covers.
            const QByteArray typed = png.mid(at + 4, 4 + qsizetype(length));
            const quint32 crc = qFromBigEndian<quint32>(png.constData() + at + 8 + length);
            // A bitwise CRC, not the table the picture was made with.
            quint32 check = 0xFFFFFFFFu;
            for (const char byte : typed) {
                check ^= quint8(byte);
                for (int k = 0; k < 8; ++k)
                    check = (check >> 1) ^ (0xEDB88320u & (0u - (check & 1u)));
            }
            QCOMPARE(crc, check ^ 0xFFFFFFFFu);
            types << QString::fromLatin1(typed.left(4));
            if (types.last() == QLatin1String("IHDR")) {
                // An IHDR chunk holds 13 bytes of data. Their bytes are compared next, and the
                // decoded size is checked below.
                QCOMPARE(length, 13u);
                QCOMPARE(typed.mid(4, 13), QByteArray("\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 13));
            }
            at += 12 + length;
        }
        // The last chunk must end exactly at the end of the data, with no bytes left over or cut
        // off.
        QCOMPARE(at, png.size());
        QCOMPARE(types, (QStringList{"IHDR", "IDAT", "IEND"}));
        QImage image;
        QVERIFY(image.loadFromData(png, "PNG"));
        QCOMPARE(image.size(), QSize(1, 1));
        // The single pixel is fully transparent.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // data() returns a reference to one stored array, so both calls give the same address.
        QCOMPARE(&TransparentImage::data(), &TransparentImage::data()); // built once
    }

    // --- Client against the fake service -----------------------------------------

    void requestsAndPaging()
    {
        auto giphy = client();
        auto collection = awaitTask(giphy->load(GiphyRequest::trendingGifs()));
        // The fake serves 30 items per page out of 120 in all.
        QCOMPARE(collection->loadedCount(), 30);
        QCOMPARE(collection->totalCount(), std::optional<int>(120));
        const auto first = (*m_backend)->requestsTo("/v1/gifs/trending");
        // There is exactly one request for the first page, carrying the parameters checked below.
        QCOMPARE(first.size(), std::size_t(1));
        const auto params = first[0].params;
        QCOMPARE(params.find("api_key")->second, std::string("test-key"));
        QCOMPARE(params.find("limit")->second, std::string("30"));
        QCOMPARE(params.find("offset")->second, std::string("0"));
        QCOMPARE(params.find("rating")->second, std::string("g"));
        QCOMPARE(params.find("lang")->second, std::string("en"));

        // Many cells of the next page share one fetch.
        QSignalSpy loaded(collection.get(), &GiphyCollection::itemsLoaded);
        // Indices 30, 31 and 45 all fall in the second page (indices 30 to 59). One request at
        // offset 30 serves them all, and the first itemsLoaded ends the wait.
        collection->load(30);
        collection->load(31);
        collection->load(45);
        QVERIFY(loaded.wait());
        QCOMPARE(collection->loadedCount(), 60);
        const auto pages = (*m_backend)->requestsTo("/v1/gifs/trending");
        QCOMPARE(pages.size(), std::size_t(2));
        QCOMPARE(pages[1].params.find("offset")->second, std::string("30"));
        // Index 10 is in the first page, so no third request is made.
        collection->load(10); // loaded already: nothing asked
        QCOMPARE((*m_backend)->requestsTo("/v1/gifs/trending").size(), std::size_t(2));

        // A search of blanks and ampersands reaches the service as one value.
        auto search = awaitTask(giphy->load(GiphyRequest::trendingGifs().withType(GiphyType::stickers)
                                                 .withSearchQuery(QStringLiteral("hug & wave"))));
        // The fake finds nothing for this search: a total of 0.
        QCOMPARE(search->totalCount(), std::optional<int>(0));
        const auto searched = (*m_backend)->requestsTo("/v1/stickers/search");
        // The fake records q as "hug & wave", so the ampersand did not split the query.
        QCOMPARE(searched.back().params.find("q")->second, std::string("hug & wave"));
        // Emoji ignore the search text.
        awaitTask(giphy->load(GiphyRequest::trendingGifs().withType(GiphyType::emoji).withSearchQuery(QStringLiteral("x"))));
        // The emoji path is /v2/emoji, and its request carries no q parameter at all.
        QCOMPARE((*m_backend)->requestsTo("/v2/emoji").back().params.count("q"), std::size_t(0));
    }

    void failuresGiveTheirText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        // Each row gives the status and body the fake answers with, and the expected error text. A
        // status with a meta message adds that message after a colon; a status without one gives
        // the status alone.
        QTest::newRow("unauthorised") << 401 << R"({"meta":{"status":401,"msg":"Unauthorized"}})"
                                      << "GIPHY answered with status 401: Unauthorized";
        QTest::newRow("server error") << 500 << "" << "GIPHY answered with status 500";
        // A 200 whose body is not JSON, or whose data is not a list, gives the same text.
        QTest::newRow("not JSON") << 200 << "<html>" << "The answer of GIPHY could not be read";
        QTest::newRow("data not a list") << 200 << R"({"data":{}})" << "The answer of GIPHY could not be read";
    }

    void failuresGiveTheirText()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        (*m_backend)->setOverride("GET", "/v1/gifs/trending", {status, body.toStdString()});
        try {
            // The load must throw GiphyError; reaching QFAIL means it returned instead.
            awaitTask(client()->load(GiphyRequest::trendingGifs()));
            QFAIL("no error");
        } catch (const GiphyError &error) {
            QCOMPARE(error.text(), text);
        }
    }

    // --- Sheet ------------------------------------------------------------------------

    void sheetShowsResultsAndSwitchesType()
    {
        ShownSheet shown(client());
        GiphySheet *sheet = shown.sheet;
        // The sheet is still loading right after construction: the first load has begun but does
        // not finish synchronously.
        QCOMPARE(sheet->state(), GiphySheet::State::Loading);
        QTRY_VERIFY(settled(sheet));
        QCOMPARE(sheet->state(), GiphySheet::State::Results);
        QVERIFY(sheet->typeButton(GiphyType::gifs)->isChecked());
        QVERIFY(sheet->searchField()->isEnabled());
        QVERIFY(sheet->grid());
        // Cells are built only after the results arrive, hence the wait.
        QTRY_VERIFY(!sheet->grid()->cells().empty());
        // Only the cells near the visible part are built.
        QVERIFY(sheet->grid()->cells().size() < 30);

        sheet->typeButton(GiphyType::stickers)->click();
        // The click starts the new load at once.
        QCOMPARE(sheet->state(), GiphySheet::State::Loading);
        QTRY_VERIFY(settled(sheet));
        QCOMPARE(sheet->currentRequest().type(), GiphyType::stickers);
        // The grid is rebuilt on the new source, whose request is for stickers.
        QCOMPARE(sheet->grid()->source()->request().type(), GiphyType::stickers);
        QCOMPARE(firstPageRequests("/v1/stickers/trending"), std::size_t(1));

        // Emoji: the search field is disabled and the text plays no part.
        sheet->searchField()->setText(QStringLiteral("cat"));
        // Switching to emoji disables the field, and the emoji request leaves its text out.
        sheet->typeButton(GiphyType::emoji)->click();
        QVERIFY(!sheet->searchField()->isEnabled());
        QTRY_VERIFY(settled(sheet));
        QCOMPARE(firstPageRequests("/v2/emoji"), std::size_t(1));
        // Back to GIFs with a search text: it searches.
        sheet->onSearchSubmitted(QStringLiteral("cat"));
        sheet->typeButton(GiphyType::gifs)->click();
        QTRY_VERIFY(settled(sheet));
        QCOMPARE((*m_backend)->requestsTo("/v1/gifs/search").back().params.find("q")->second, std::string("cat"));
        QCOMPARE(sheet->state(), GiphySheet::State::Results);
    }

    void searchSubmission()
    {
        ShownSheet shown(client());
        GiphySheet *sheet = shown.sheet;
        QTRY_VERIFY(settled(sheet));
        // Nothing found.
        sheet->searchField()->setText(QStringLiteral("nothing like this"));
        // Return in the field submits its text.
        QTest::keyClick(sheet->searchField(), Qt::Key_Return);
        QTRY_VERIFY(settled(sheet));
        QCOMPARE(sheet->state(), GiphySheet::State::Empty);
        // With nothing found, there is no grid at all.
        QVERIFY(!sheet->grid());
        // A text of blanks is searched for as it is.
        sheet->onSearchSubmitted(QStringLiteral("  "));
        QTRY_VERIFY(settled(sheet));
        // The two blanks are sent as the query unchanged, not trimmed to an empty search.
        QCOMPARE((*m_backend)->requestsTo("/v1/gifs/search").back().params.find("q")->second, std::string("  "));
        // An empty text: the trending items of the type.
        const std::size_t trending = (*m_backend)->requestsTo("/v1/gifs/trending").size();
        // An empty text clears the query. The request then has no search text and loads the
        // trending GIFs again, adding one trending request.
        sheet->onSearchSubmitted(QString());
        QTRY_VERIFY(settled(sheet));
        QCOMPARE((*m_backend)->requestsTo("/v1/gifs/trending").size(), trending + 1);
        QCOMPARE(sheet->currentRequest().searchQuery(), std::nullopt);
        QCOMPARE(sheet->state(), GiphySheet::State::Results);
    }

    void serviceDownShowsItsError()
    {
        // ignoreMessage also fails the test if this debug message is never emitted.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
            "^Unable to download source: Error During Communication: No Internet connection"));
        // The client points at port 1 on the loopback address, and the load is expected to fail
        // with the message above.
        auto down = std::make_shared<GiphyClient>(QStringLiteral("k"), QStringLiteral("http://127.0.0.1:1/"));
        ShownSheet shown(down);
        GiphySheet *sheet = shown.sheet;
        QTRY_VERIFY(settled(sheet));
        QCOMPARE(sheet->state(), GiphySheet::State::Failed);
        // The error text is the fixed prefix followed by the reason the download gave.
        QCOMPARE(sheet->errorText(), GiphySheet::errorPrefix() + "Error During Communication: No Internet connection");
        QVERIFY(sheet->errorText().startsWith(
            "Unable to connect to GIPHY, please check your internet connection.\n\nDetails: "));
        // The controls stay usable.
        QVERIFY(sheet->searchField()->isEnabled());
        QVERIFY(sheet->typeButton(GiphyType::stickers)->isEnabled());
    }

    void reopeningRestoresTypeAndSearch()
    {
        {
            // The first sheet lives only in this block and is destroyed before the second is
            // built.
            ShownSheet shown(client());
            QTRY_VERIFY(settled(shown.sheet));
            shown.sheet->typeButton(GiphyType::stickers)->click();
            shown.sheet->onSearchSubmitted(QStringLiteral("star"));
            QTRY_VERIFY(settled(shown.sheet));
        }
        ShownSheet again(client());
        // This is checked before the load settles: the type and the search are restored at
        // construction.
        QCOMPARE(again.sheet->currentRequest().type(), GiphyType::stickers);
        QCOMPARE(again.sheet->currentRequest().searchQuery(), std::optional<QString>("star"));
        QCOMPARE(again.sheet->searchField()->text(), QStringLiteral("star"));
        QVERIFY(again.sheet->typeButton(GiphyType::stickers)->isChecked());
        QTRY_VERIFY(settled(again.sheet));
        // A new run (nothing remembered) starts on the trending GIFs.
        GiphySheet::resetLastRequest();
        ShownSheet fresh(client());
        QCOMPARE(fresh.sheet->currentRequest(), GiphyRequest::trendingGifs());
        QTRY_VERIFY(settled(fresh.sheet));
    }

    void resizeKeepsResultsAndScrollPosition()
    {
        // At 500 px high, the results overflow well past 300 px.
        ShownSheet shown(client(), {620, 500});
        GiphySheet *sheet = shown.sheet;
        QTRY_VERIFY(settled(sheet));
        QScrollBar *bar = sheet->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 300);
        bar->setValue(300);
        // These counts are taken before the resize; none may change after it.
        const int loads = sheet->loadCount();
        const std::size_t requests = firstPageRequests();
        GiphyCollection *source = sheet->grid()->source();
        shown.window.resize(900, 560);
        // The sheet is sized by hand, as ShownSheet does.
        sheet->setGeometry(shown.window.rect());
        // Gives the resize events 50 ms to run, then checks that nothing reloaded and the scroll
        // position held.
        QTest::qWait(50);
        QCOMPARE(sheet->loadCount(), loads);
        QCOMPARE(firstPageRequests(), requests);
        QCOMPARE(sheet->grid()->source(), source);
        QCOMPARE(bar->value(), 300);
        // The column count follows the new grid width, with a target column width of 150 for GIFs.
        QCOMPARE(sheet->grid()->currentLayout().columnCount(),
                 FixedWidthVaryingHeightGridDelegate::columnCountFor(sheet->grid()->width(), 150));
        QTRY_VERIFY(!sheet->grid()->cells().empty());
    }

    void scrollingLoadsTheNextPage()
    {
        ShownSheet shown(client(), {620, 700});
        GiphySheet *sheet = shown.sheet;
        QTRY_VERIFY(settled(sheet));
        QScrollBar *bar = sheet->scrollArea()->verticalScrollBar();
        GiphyCollection *source = sheet->grid()->source();
        // There is one page of 30 after the first load.
        QCOMPARE(source->loadedCount(), 30);
        // To the end: the cell after the last item fetches the next page, and
        // the grid grows.
        // Scrolling stops once the third page is in: pulling the bar down
        // again would rightly ask for a fourth.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            // Each poll pulls the bar to the bottom until three pages (90 items) are in, for 10 s
            // at most.
            if (source->loadedCount() >= 90)
                return true;
            bar->setValue(bar->maximum());
            return false;
        }()), 10000);
        // There are three requests: the first page and two more.
        QCOMPARE((*m_backend)->requestsTo("/v1/gifs/trending").size(), std::size_t(3));
    }

    void pickingAndDismissing()
    {
        QWidget window;
        window.resize(900, 700);
        window.show();
        // Dismissed with Escape: nothing comes back.
        {
            // getGif opens the picker over the window and returns a task that resolves to the
            // picked item, or to nothing when the picker is dismissed. Meanwhile, openSheet gives
            // the open GiphySheet.
            auto task = Giphy::getGif(&window, client());
            QTRY_VERIFY(Giphy::openSheet());
            BottomSheet *sheet = sheetOf(Giphy::openSheet());
            QVERIFY(sheet);
            // The panel takes three quarters of the window's height: qRound(700 × 0.75) = 525.
            QCOMPARE(sheet->panelGeometry().height(), qRound(700 * 0.75));
            QTest::keyClick(sheet, Qt::Key_Escape);
            QCOMPARE(awaitTask(task), std::nullopt);
        }
        // Dismissed with a click beside the sheet: nothing either.
        {
            auto task = Giphy::getGif(&window, client());
            QTRY_VERIFY(Giphy::openSheet());
            BottomSheet *sheet = sheetOf(Giphy::openSheet());
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
            QCOMPARE(awaitTask(task), std::nullopt);
        }
        // A cell picked: its item comes back.
        {
            auto task = Giphy::getGif(&window, client());
            QTRY_VERIFY(Giphy::openSheet());
            GiphySheet *sheet = Giphy::openSheet();
            QTRY_VERIFY(settled(sheet));
            QTRY_VERIFY(!sheet->grid()->cells().empty());
            // cells() maps indices to the built cell widgets, and .data() gives the raw widget
            // pointer.
            auto *cell = qobject_cast<GiphyImageView *>(sheet->grid()->cells().begin()->second.data());
            QVERIFY(cell);
            const QString id = cell->item().id();
            QTest::mouseClick(cell, Qt::LeftButton);
            const auto picked = awaitTask(task);
            QVERIFY(picked);
            QCOMPARE(picked->id(), id);
            // The fake serves its previews under /giphy-media/.
            QVERIFY(picked->previewGifUrl().contains("/giphy-media/"));
        }
    }

    void pickingByKeyboard_data()
    {
        QTest::addColumn<int>("typeValue");
        QTest::addColumn<QList<int>>("keys");
        // Each row gives the type to pick from and the arrow keys pressed before Return. With no
        // keys, the first item is picked.
        QTest::newRow("first GIF") << int(GiphyType::gifs) << QList<int>{};
        QTest::newRow("a GIF further on") << int(GiphyType::gifs)
                                          << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down};
        QTest::newRow("a sticker") << int(GiphyType::stickers) << QList<int>{Qt::Key_Down, Qt::Key_Right};
        QTest::newRow("back to the first") << int(GiphyType::stickers)
                                           << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up};
    }

    void pickingByKeyboard()
    {
        // Tab goes from the type switch to the grid; the arrows move the
        // marked cell (Up and Down in its column), Return picks its item.
        QFETCH(int, typeValue);
        const auto type = GiphyType(typeValue);
        QFETCH(QList<int>, keys);
        QWidget window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto task = Giphy::getGif(&window, client());
        QTRY_VERIFY(Giphy::openSheet());
        GiphySheet *sheet = Giphy::openSheet();
        QTRY_VERIFY(settled(sheet));
        sheet->typeButton(type)->click();
        QTRY_VERIFY(settled(sheet));
        QTRY_VERIFY(!sheet->grid()->cells().empty());
        GiphyGrid *grid = sheet->grid();
        // Focus is put on the emoji button; one Tab must then land on the grid.
        sheet->typeButton(GiphyType::emoji)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        // Cell 0 must be built, and its entry non-null, before the keys start.
        QTRY_VERIFY(grid->cells().count(0) && grid->cells().at(0)); // the first cell, on the screen

        FixedWidthVaryingHeightLayout &layout = grid->currentLayout();
        int expected = 0;
        for (int key : keys) {
            // from is taken at the index before the key, so each step compares two neighbouring
            // positions.
            const QRectF from = layout.getGeometryForChildIndex(expected);
            QTest::keyClick(grid, Qt::Key(key));
            const int now = grid->currentIndex();
            const QRectF to = layout.getGeometryForChildIndex(now);
            // Left and Right step the index by one. Up and Down keep the column (left edges within
            // 1 px) and move to a lower or higher cell.
            if (key == Qt::Key_Right || key == Qt::Key_Left)
                QCOMPARE(now, expected + (key == Qt::Key_Right ? 1 : -1));
            else // the same column, the next cell up or down
                QVERIFY(qAbs(to.left() - from.left()) < 1 && (key == Qt::Key_Down ? to.top() > from.top() : to.top() < from.top()));
            expected = now;
        }
        // The current cell (built anew while the sheet settles: looked up
        // each time) is marked, alone, and on the screen.
        const auto currentCell = [grid, expected]() -> GiphyImageView * {
            return grid->cells().count(expected) ? qobject_cast<GiphyImageView *>(grid->cells().at(expected).data())
                                                 : nullptr;
        };
        QTRY_VERIFY(currentCell() && currentCell()->isMarked());
        const auto markedCount = [grid] {
            int marked = 0;
            // Counts the marked cells among those built; the cast skips entries that are not image
            // cells or are gone.
            for (const auto &[index, built] : grid->cells())
                marked += qobject_cast<GiphyImageView *>(built.data())
                    && static_cast<GiphyImageView *>(built.data())->isMarked();
            return marked;
        };
        QTRY_COMPARE(markedCount(), 1);
        const auto onScreen = [&] {
            GiphyImageView *cell = currentCell();
            // The whole cell, mapped into viewport coordinates, must lie inside the viewport's
            // rect.
            return cell
                && sheet->scrollArea()->viewport()->rect().contains(
                    QRect(cell->mapTo(sheet->scrollArea()->viewport(), QPoint(0, 0)), cell->size()));
        };
        QTRY_VERIFY(onScreen());

        // (The cells may be built anew meanwhile: the item is the grid's.)
        const GiphyObject *current = grid->source()->itemAt(grid->currentIndex());
        QVERIFY(current);
        const QString id = current->id();
        const QString url = current->previewGifUrl();
        QTest::keyClick(grid, Qt::Key_Return);
        const auto picked = awaitTask(task);
        QVERIFY(picked);
        QCOMPARE(picked->id(), id);
        QCOMPARE(picked->previewGifUrl(), url);
    }

    // A screen reader reads the grid as a table of the columns drawn, each
    // cell named by its item, and hears the cell the arrows reach; the
    // types are page tabs, the field's icons are named.
    void gridIsReadAsATable()
    {
        ShownSheet shown(client());
        GiphySheet *sheet = shown.sheet;
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QTRY_VERIFY(settled(sheet));
        QTRY_VERIFY(!sheet->grid()->cells().empty());
        GiphyGrid *grid = sheet->grid();

        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        QCOMPARE(table->role(), QAccessible::Table);
        // The table is named after the type shown.
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("GIFs"));
        QAccessibleTableInterface *cells = table->tableInterface();
        QVERIFY(cells);
        FixedWidthVaryingHeightLayout &layout = grid->currentLayout();
        // There is one table column per layout column.
        QCOMPARE(cells->columnCount(), layout.columnCount());
        // Each column top to bottom: the items in it, in the order drawn.
        for (int column = 0; column < cells->columnCount(); ++column) {
            qreal top = -1;
            // Columns differ in length, so the first cell with an empty name marks the end of that
            // column's items.
            for (int row = 0; row < cells->rowCount(); ++row) {
                QAccessibleInterface *cell = cells->cellAt(row, column);
                QVERIFY(cell);
                if (cell->text(QAccessible::Name).isEmpty())
                    break;
                QCOMPARE(cell->role(), QAccessible::Cell);
                const QRect rect = cell->rect();
                const QPoint at = grid->mapFromGlobal(rect.topLeft());
                // Tops rise strictly down the column, so the rows follow the order drawn.
                QVERIFY(at.y() > top);
                top = at.y();
                // Hit-testing at the cell's centre must find this same cell.
                QCOMPARE(table->childAt(rect.center().x(), rect.center().y()), cell);
            }
        }
        // A cell's name is its item's title, simplified.
        QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), grid->source()->itemAt(0)->title().simplified());

        // The window made wider (a resize as Qt sends it): more columns, and
        // each cell of the first row, read again, is the item now drawn
        // there, not the one its place held before.
        const int columnsBefore = cells->columnCount();
        // The first row's cells are read once before the resize, so the check after it is made on
        // cells read again.
        for (int column = 0; column < columnsBefore; ++column)
            QVERIFY(cells->cellAt(0, column));
        shown.window.resize(1400, 700);
        sheet->setGeometry(shown.window.rect());
        // Polls until the wider grid has a new layout with a different column count.
        QTRY_VERIFY(grid->currentLayout().columnCount() != columnsBefore);
        FixedWidthVaryingHeightLayout &wider = grid->currentLayout();
        QCOMPARE(cells->columnCount(), wider.columnCount());
        // This is the distance from one column's left edge to the next. An item's column is its
        // left edge divided by this step, rounded.
        const double step = wider.columnWidth() + wider.spacing();
        for (int column = 0; column < cells->columnCount(); ++column) {
            int first = -1; // the first item drawn in the column
            // Finds the lowest loaded index whose rect lies in this column, which is the top item
            // there.
            for (int index = 0; index < grid->source()->loadedCount() && first < 0; ++index) {
                if (qRound(wider.getGeometryForChildIndex(index).left() / step) == column)
                    first = index;
            }
            if (first < 0)
                continue;
            // child(column) is taken as the first row's cell of that column, and its name must be
            // that of the item now placed there.
            QCOMPARE(table->child(column)->text(QAccessible::Name),
                     grid->source()->itemAt(first)->title().simplified());
        }

        for (GiphyType type : {GiphyType::gifs, GiphyType::stickers, GiphyType::emoji}) {
            QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(sheet->typeButton(type));
            QCOMPARE(tab->role(), QAccessible::PageTab);
            // Only the GIFs tab, the type shown, is selected.
            QCOMPARE(tab->state().selected, type == GiphyType::gifs);
        }
        QStringList iconNames;
        // The field's visible child widgets are its icons, and their accessible names must include
        // both names checked below.
        for (QWidget *child : sheet->searchField()->findChildren<QWidget *>())
            if (child->isVisible())
                iconNames << QAccessible::queryAccessibleInterface(child)->text(QAccessible::Name);
        QVERIFY2(iconNames.contains(QStringLiteral("Search")) && iconNames.contains(QStringLiteral("Clear search")),
                 qPrintable(iconNames.join(QStringLiteral(", "))));

        // The arrows: the cell reached is the focused one.
        grid->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right}) {
            QTest::keyClick(grid, key);
            QStringList focused;
            // Collects the names of all focused cells; exactly one, the current item's, may be
            // focused.
            for (int index = 0; index < table->childCount(); ++index)
                if (table->child(index)->state().focused)
                    focused << table->child(index)->text(QAccessible::Name);
            QCOMPARE(focused, QStringList{grid->source()->itemAt(grid->currentIndex())->title().simplified()});
        }
    }

    void cellsPlayTheirGifs()
    {
        ShownSheet shown(client());
        QTRY_VERIFY(settled(shown.sheet));
        QTRY_VERIFY(!shown.sheet->grid()->cells().empty());
        auto *cell = qobject_cast<GiphyImageView *>(shown.sheet->grid()->cells().begin()->second.data());
        QVERIFY(cell);
        // The first built cell downloads its GIF from the fake service.
        QTRY_COMPARE(cell->status(), NetworkImage::Status::Loaded);
        QVERIFY(cell->isAnimated());
        // A loaded animated GIF plays without a click.
        QVERIFY(cell->isPlaying());
        QTRY_COMPARE(cell->pictureOpacity(), 1.0); // the fade-in ends
    }
};

// QTEST_MAIN runs each slot. The moc include serves the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestGiphy)
#include "tst_giphy.moc"
