// The shared widgets of the community pages, on screen (offscreen): the
// badge and its slide-in, the flow layout, the lazy list (only what is near
// the visible part is built, heights are measured, the first visible item
// stays put), pull-to-refresh and load-more, the lazy-load scroll view, and
// network pictures (animation, fade-in, the bounded cache, large pictures
// decoded at the size shown, only the program's own picture hosts asked,
// the broken picture) against the fake back end's pictures; plain labels
// for text from outside, a user's text kept to itself, emoji asked for in
// colour drawn in colour by the labels and fields,
// and the gate that lets one request of a kind out at a time.

#include "AwaitTask.h"
#include "FakeCommunity.h"
#include "RawHttpServer.h"
#include "TestSupport.h"
#include "ViewChecks.h"

#include "bloc/RequestGate.h"
#include "global/AppFonts.h"
#include "global/DirectionControls.h"
#include "pages/chat/ChatBubble.h"
#include "widgets/AlertDialogs.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/GrowingTextField.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/TextEditingController.h"
#include "widgets/TextFormField.h"
#include "widgets/AssetImages.h"
#include "widgets/Badge.h"
#include "widgets/DecodedImage.h"
#include "widgets/FlowLayout.h"
#include "widgets/ImageFormat.h"
#include "widgets/LazyListView.h"
#include "widgets/ListParts.h"
#include "widgets/LazyLoadScrollView.h"
#include "widgets/NetworkImage.h"
#include "networking/HttpExchange.h"
#include "widgets/NetworkImageLoader.h"
#include "widgets/PlainLabel.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/RefreshController.h"
#include "widgets/RefreshLoadList.h"
#include "widgets/TickBox.h"
#include "widgets/WidgetStyle.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QSignalSpy>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// A small picture as the build stores decoded pictures.
QImage decodedSample()
{
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(qPremultiply(qRgba(10, 20, 30, 40)));
    image.setPixel(2, 1, qPremultiply(qRgba(200, 100, 50, 255)));
    return image;
}

// An item of a given height that counts how many of its kind are alive.
class Row : public QWidget
{
public:
    explicit Row(int index, int height)
        : m_index(index)
    {
        setFixedHeight(height);
        ++s_alive;
    }
    ~Row() override { --s_alive; }
    int index() const { return m_index; }
    static inline int s_alive = 0;

private:
    int m_index;
};

int rowHeight(int index)
{
    return 60 + (index % 5) * 20; // 60 ... 140
}

// An item for the keyboard: `controls` buttons side by side (0: the item
// itself takes the keyboard; -1: nothing in it does), named after the item
// and the control ("7", "7.0", "7.1").
QWidget *keyboardItem(int index, int height, int controls)
{
    auto *item = new QWidget;
    item->setObjectName(QString::number(index));
    item->setFixedHeight(height);
    if (controls == 0)
        item->setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(item);
    for (int c = 0; c < controls; ++c) {
        auto *button = new QPushButton(QStringLiteral("%1.%2").arg(index).arg(c));
        button->setObjectName(button->text());
        button->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(button);
    }
    return item;
}

// Whether the control with the keyboard is in the list's view (its top,
// when it is higher than the view).
bool inView(const LazyListView &list, const QWidget *focus)
{
    const QRect rect(focus->mapTo(list.viewport(), QPoint(0, 0)), focus->size());
    return rect.top() >= 0 && (rect.bottom() < list.viewport()->height() || rect.top() == 0);
}

void wheel(QWidget *viewport, int delta)
{
    const QPoint pos = viewport->rect().center();
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// A list of 80-high rows under a controller, shown. It exposes the pull
// decisions, which a real drag reaches through the kinetic scroller.
class PullableList : public RefreshLoadList
{
public:
    explicit PullableList(RefreshController *controller, int rows = 20)
    {
        resize(400, 300);
        setController(controller);
        setBuilder([](int i) { return new Row(i, 80); });
        show();
        resetItems(rows);
    }

    void pull(int overshoot)
    {
        overshootChanged(overshoot);
        dragReleased();
        overshootChanged(0);
    }
};

// The bytes of a plain picture file of a size and format.
QByteArray pngBytes(QSize size, const char *format = "PNG")
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

} // namespace

class TestSharedWidgets : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;

    QString gifUrl(int number, int width = 100, int height = 80) const
    {
        return QString::fromStdString((*m_backend)->baseUrl())
            + QStringLiteral("giphy-media/media.gif?kind=gif&n=%1&w=%2&h=%3").arg(number).arg(width).arg(height);
    }

private slots:
    void initTestCase()
    {
        m_backend = std::make_unique<LocalBackend>();
    }

    void init()
    {
        QTRY_COMPARE(NetworkImageLoader::instance().pendingCount(), 0);
        NetworkImageLoader::instance().clear();
    }

    // First of all, before any picture is read: the program's own pictures
    // (a search field's clear button, the default avatar) are read as the
    // PNGs they are, without loading every image-format plugin to ask which
    // one reads them.
    void ownPicturesLoadNoImagePlugins()
    {
        const auto pluginLoaded = [](const QByteArray &name) {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("imageformats/" + name);
        };
        QVERIFY(!pluginLoaded("libqtiff"));

        QLineEdit field;
        field.setClearButtonEnabled(true);
        field.setText(QStringLiteral("text"));
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const auto *clear = field.findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
        QVERIFY(clear);
        QVERIFY(!clear->icon().pixmap(16, 16).isNull());
        QVERIFY(!QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton).isNull());
        QVERIFY(!pluginLoaded("libqtiff"));

        ProfileAvatar avatar(40);
        const QImage shot = avatar.grab().toImage();
        bool drawn = false; // the default picture
        for (int y = 0; y < shot.height() && !drawn; ++y) {
            for (int x = 0; x < shot.width() && !drawn; ++x)
                drawn = qAlpha(shot.pixel(x, y)) > 0;
        }
        QVERIFY(drawn);
        QVERIFY(!pluginLoaded("libqtiff"));

        // A ticked box shows the white tick on its filled indicator.
        TickBox box(QStringLiteral("Choice"), true);
        box.resize(200, 40);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QImage ticked = box.box()->grab().toImage();
        const QRect indicator(2, 2, 16, 16);
        int white = 0;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                white += QColor(ticked.pixel(x, y)).lightness() > 200 ? 1 : 0;
        }
        QVERIFY2(white > 10, qPrintable(QString::number(white)));
        box.setTicked(false);
        QVERIFY(!box.box()->findChild<QLabel *>(QStringLiteral("tick"))->isVisible());
        QVERIFY(!pluginLoaded("libqtiff"));
    }

    // --- Picture files ----------------------------------------------------------------

    void firstFramePicturesAreDecodedByTheBuild()
    {
        // The splash screen's logo is taken as the build decoded it, and it
        // is the very picture that decoding the file gives.
        const QString path = QStringLiteral(":/assets/images/logo.png");
        QVERIFY(QFile::exists(QStringLiteral(":/decoded/assets/images/logo.png")));
        QPixmapCache::clear();
        const QImage shown = AssetImages::pixmap(path).toImage();
        QImageReader reader(path, "png");
        const QImage fromFile = QPixmap::fromImage(reader.read()).toImage();
        QVERIFY(!fromFile.isNull());
        QCOMPARE(shown.format(), fromFile.format());
        QCOMPARE(shown, fromFile);
    }

    void decodedPictureData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("valid");
        const QByteArray good = DecodedImage::encode(decodedSample());
        QByteArray otherOrder = good;
        std::reverse(otherOrder.begin() + 8, otherOrder.begin() + 12);
        QByteArray otherMagic = good;
        otherMagic[0] = 'X';
        QByteArray huge = good;
        const quint32 width = 1u << 20;
        std::memcpy(huge.data() + 12, &width, sizeof width);
        QByteArray unknownFormat = good;
        const quint32 format = QImage::Format_Mono;
        std::memcpy(unknownFormat.data() + 20, &format, sizeof format);
        QTest::newRow("whole") << good << true;
        QTest::newRow("cut short") << good.left(good.size() - 1) << false;
        QTest::newRow("longer") << good + QByteArray(1, '\0') << false;
        QTest::newRow("header only") << good.left(24) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("other byte order") << otherOrder << false;
        QTest::newRow("not a decoded picture") << otherMagic << false;
        QTest::newRow("size past the limit") << huge << false;
        QTest::newRow("unknown format") << unknownFormat << false;
        QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(40, 'x') << false;
    }

    void decodedPictureData()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, valid);
        const QImage image = DecodedImage::decode(data);
        QCOMPARE(!image.isNull(), valid);
        if (valid)
            QCOMPARE(image, decodedSample());
    }

    // The format a picture file is read with (the picked profile picture,
    // the composer's preview): what its first bytes name, so that Qt does
    // not load every image-format plugin to find it out.
    void pictureFileFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        const QByteArray png = pngBytes(QSize(4, 4));
        const QByteArray jpegHead("\xff\xd8\xff\xe0\x00\x10JFIF", 10);
        QTest::newRow("a PNG") << "a.png" << png << QByteArray("png");
        QTest::newRow("a PNG named like a JPEG") << "a.jpg" << png << QByteArray("png");
        QTest::newRow("a JPEG named like a PNG") << "b.png" << jpegHead << QByteArray("jpeg");
        QTest::newRow("unknown bytes, a suffix Qt reads") << "c.tiff" << QByteArray("II*\0") << QByteArray("tiff");
        QTest::newRow("unknown bytes and suffix") << "notes.txt" << QByteArray("plain text") << QByteArray();
        QTest::newRow("no such file") << "" << QByteArray() << QByteArray();
    }

    void pictureFileFormats()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("missing.xyz"));
        if (!name.isEmpty()) {
            path = dir.filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QCOMPARE(ImageFormat::ofFile(path), format);
    }

    // --- Badge ------------------------------------------------------------------------

    void badgeSlidesInWhenShown()
    {
        auto *icon = new QLabel(QStringLiteral("bell"));
        icon->setFixedSize(30, 30);
        Badge badge(icon);
        badge.show();
        QCOMPARE(badge.size(), QSize(30 + Badge::overhang, 30 + Badge::overhang));
        QVERIFY(!badge.showsBadge());
        badge.setText(QStringLiteral("3"));
        badge.setShowBadge(true);
        QVERIFY(badge.isSliding());
        QTRY_VERIFY(!badge.isSliding());
        const QRect small = badge.badgeRect();
        QCOMPARE(small.right(), badge.width() - 1); // at the child's top-right corner, reaching past it
        QCOMPARE(small.top(), 0);
        // A new text does not slide again; a longer one widens the badge.
        badge.setText(QStringLiteral("12a"));
        QVERIFY(!badge.isSliding());
        QVERIFY(badge.badgeRect().width() > small.width());
        QCOMPARE(badge.badgeRect().height(), small.height());
        badge.setShowBadge(false);
        QVERIFY(!badge.showsBadge());
        // Shown again: slides again.
        badge.setShowBadge(true);
        QVERIFY(badge.isSliding());
        QCOMPARE(Badge::slideMs, 500);
    }

    // --- Flow layout ----------------------------------------------------------------

    void flowLayoutWraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("height");
        QTest::newRow("three fit in a row") << 330 << QList<int>{0, 0, 0, 1, 1} << 68;
        QTest::newRow("one per row") << 200 << QList<int>{0, 1, 2, 3, 4} << 182;
        QTest::newRow("all in one row") << 600 << QList<int>{0, 0, 0, 0, 0} << 30;
    }

    void flowLayoutWraps()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, rows);
        QFETCH(int, height);
        QWidget host;
        auto *flow = new FlowLayout(&host, 12, 8);
        QList<QWidget *> chips;
        for (int i = 0; i < 6; ++i) {
            auto *chip = new QWidget;
            chip->setFixedSize(100, 30);
            flow->addWidget(chip);
            chips << chip;
        }
        chips.last()->hide(); // hidden items take no place
        QCOMPARE(flow->heightForWidth(width), height);
        host.resize(width, height);
        host.show();
        flow->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(chips[i]->y(), rows[i] * 38);
        QCOMPARE(chips[0]->x(), 0);
        if (rows[1] == rows[0])
            QCOMPARE(chips[1]->x(), 112);
        flow->clear();
        QCOMPARE(flow->count(), 0);
    }

    // --- Lazy list --------------------------------------------------------------------

    void lazyListBuildsOnlyWhatIsNearTheView()
    {
        Row::s_alive = 0;
        {
            LazyListView list;
            list.setCacheExtent(200);
            list.setSpacing(4);
            list.resize(400, 400);
            list.setBuilder([](int i) { return new Row(i, rowHeight(i)); });
            list.show();
            list.resetItems(500);
            QVERIFY(list.builtCount() > 0);
            QVERIFY(list.builtCount() <= 12); // (400 + 200) / 64 at most
            QCOMPARE(list.builtIndexes().front(), 0);
            QCOMPARE(list.itemWidget(0)->geometry(), QRect(0, 0, list.viewport()->width(), 60));
            QCOMPARE(list.itemWidget(1)->y(), 64);

            // Scrolling through the whole list keeps what is built (and alive) small.
            int mostBuilt = 0;
            for (int offset = 0; offset <= list.verticalScrollBar()->maximum(); offset += 150) {
                list.setOffset(offset);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                mostBuilt = std::max(mostBuilt, list.builtCount());
                QVERIFY(Row::s_alive <= 20);
                for (int index : list.builtIndexes()) {
                    const QRect rect = list.itemWidget(index)->geometry();
                    QVERIFY(rect.bottom() >= -200 && rect.top() <= 400 + 200);
                    QCOMPARE(rect.height(), rowHeight(index));
                }
            }
            QVERIFY(mostBuilt <= 14);
            list.setOffset(list.verticalScrollBar()->maximum());
            list.layoutNow();
            // Every item has been measured: the extent is exact.
            int total = 0;
            for (int i = 0; i < 500; ++i)
                total += rowHeight(i) + 4;
            QCOMPARE(list.contentHeight(), total - 4);
            QCOMPARE(list.verticalScrollBar()->maximum(), total - 4 - list.viewport()->height());
            QVERIFY(list.itemWidget(499));
            QCOMPARE(list.itemWidget(499)->geometry().bottom(), list.viewport()->height() - 1);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Row::s_alive, 0);
    }

    void lazyListKeepsTheFirstVisibleItemInPlace()
    {
        LazyListView list;
        list.resize(400, 300);
        // Estimates from the first items (60) are far from the later ones (300).
        list.setBuilder([](int i) { return new Row(i, i < 10 ? 60 : 300); });
        list.show();
        list.resetItems(100);
        list.scrollToItem(50);
        QVERIFY(list.itemWidget(50));
        QCOMPARE(list.itemWidget(50)->y(), 0);
        // Measuring items above (scrolling up) does not move item 50 on screen.
        list.setOffset(list.offset() - 100);
        QCOMPARE(list.itemWidget(50)->y(), 100);
    }

    void lazyListFollowsChanges()
    {
        LazyListView list;
        list.resize(400, 300);
        QList<int> heights(20, 50);
        list.setBuilder([&heights](int i) { return new Row(i, heights[i]); });
        auto *header = new QWidget;
        header->setFixedHeight(40);
        list.setHeader(header);
        list.show();
        list.resetItems(20);
        QCOMPARE(list.itemWidget(0)->y(), 40);
        // An item that grows pushes the ones below.
        QWidget *first = list.itemWidget(0);
        first->setFixedHeight(120);
        QTRY_COMPARE(list.itemWidget(1)->y(), 160);
        // New data for one item: it is built anew.
        heights[1] = 70;
        list.updateItem(1);
        list.layoutNow();
        QCOMPARE(list.itemWidget(1)->height(), 70);
        QCOMPARE(list.itemWidget(2)->y(), 40 + 120 + 70);
        // More items at the end keep what is built.
        heights.append(QList<int>(10, 50));
        list.setCount(30);
        list.layoutNow();
        QCOMPARE(list.itemWidget(0), first);
        QCOMPARE(list.count(), 30);
    }

    void lazyListTabGoesThroughEveryItem_data()
    {
        QTest::addColumn<int>("height");     // of every item
        QTest::addColumn<int>("controls");   // per item (0: the item itself takes the keyboard)
        QTest::addColumn<int>("emptyEvery"); // every n-th item has nothing for the keyboard (0: none)
        QTest::addColumn<bool>("anchoredAtEnd");
        QTest::newRow("cards that take the keyboard") << 90 << 0 << 0 << false;
        QTest::newRow("two controls per item") << 70 << 2 << 0 << false;
        QTest::newRow("items higher than the view") << 420 << 0 << 0 << false;
        QTest::newRow("high items, every third without controls") << 420 << 1 << 3 << false;
        QTest::newRow("a conversation, newest last") << 60 << 1 << 2 << true;
    }

    void lazyListTabGoesThroughEveryItem()
    {
        // Tab and Backtab between two fields go through every item of a
        // list of 50 in order, however few are built at a time, and each
        // control that gets the keyboard is scrolled into view.
        QFETCH(int, height);
        QFETCH(int, controls);
        QFETCH(int, emptyEvery);
        QFETCH(bool, anchoredAtEnd);
        constexpr int items = 50;
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *before = new QLineEdit;
        auto *list = new LazyListView;
        auto *after = new QLineEdit;
        column->addWidget(before);
        column->addWidget(list, 1);
        column->addWidget(after);
        list->setSpacing(6);
        list->setAnchoredAtEnd(anchoredAtEnd);
        const auto controlsOf = [=](int i) { return emptyEvery > 0 && i % emptyEvery == emptyEvery - 1 ? -1 : controls; };
        list->setBuilder([=](int i) { return keyboardItem(i, height, controlsOf(i)); });
        window.resize(400, 380);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->resetItems(items);
        QVERIFY(list->builtCount() < 20);

        QStringList stops;
        for (int i = 0; i < items; ++i) {
            if (controlsOf(i) == 0)
                stops << QString::number(i);
            for (int c = 0; c < controlsOf(i); ++c)
                stops << QStringLiteral("%1.%2").arg(i).arg(c);
        }
        // From the end the list shows first, through to the other end.
        const auto walk = [&](QWidget *from, QWidget *to, bool forward) {
            from->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            QStringList visited;
            for (int i = 0; i < stops.size() + 5; ++i) {
                QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
                QWidget *focus = QApplication::focusWidget();
                if (!focus || focus == to || !list->viewport()->isAncestorOf(focus))
                    break;
                visited << focus->objectName();
                if (!inView(*list, focus))
                    visited << QStringLiteral("(out of view)");
            }
            return visited;
        };
        QStringList backwards = stops;
        std::reverse(backwards.begin(), backwards.end());
        if (anchoredAtEnd) {
            QCOMPARE(walk(after, before, false), backwards);
            QCOMPARE(QApplication::focusWidget(), before);
            QCOMPARE(walk(before, after, true), stops);
            QCOMPARE(QApplication::focusWidget(), after);
        } else {
            QCOMPARE(walk(before, after, true), stops);
            QCOMPARE(QApplication::focusWidget(), after);
            QCOMPARE(walk(after, before, false), backwards);
            QCOMPARE(QApplication::focusWidget(), before);
        }
        QVERIFY(list->builtCount() < 20);
    }

    void lazyListKeepsTheItemWithTheKeyboard()
    {
        // Scrolled away from the item with the keyboard, the list keeps it
        // (the keyboard stays there); Tab goes on to the next item and
        // brings it back into view.
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *list = new LazyListView;
        column->addWidget(list);
        list->setBuilder([](int i) { return keyboardItem(i, 90, 0); });
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->resetItems(50);
        QWidget *third = list->itemWidget(2);
        QVERIFY(third);
        third->setFocus(Qt::TabFocusReason);
        wheel(list->viewport(), -120 * 30);
        list->setOffset(list->verticalScrollBar()->maximum());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(list->itemWidget(2), third);
        QVERIFY(third->hasFocus());
        QVERIFY(!inView(*list, third));
        QTest::keyClick(third, Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), QStringLiteral("3"));
        QVERIFY(inView(*list, focus));
        // A click gives the keyboard where the pointer is, without a jump.
        list->setOffset(45);
        QWidget *partly = list->itemWidget(0);
        QVERIFY(partly && partly->y() < 0);
        QTest::mouseClick(partly, Qt::LeftButton, {}, QPoint(10, partly->height() - 10));
        QVERIFY(partly->hasFocus());
        QCOMPARE(list->offset(), 45);
    }

    void lazyListDeletedWithTheKeyboard_data()
    {
        QTest::addColumn<bool>("inItem"); // a control of an item has it, not the list itself
        QTest::newRow("the list has the keyboard") << false;
        QTest::newRow("a control of an item has it") << true;
    }

    void lazyListDeletedWithTheKeyboard()
    {
        // A list that holds the keyboard is deleted: the focus change its
        // deletion makes does not reach it any more, and a list beside it
        // still brings what gets the keyboard into view.
        QFETCH(bool, inItem);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *doomed = new LazyListView;
        auto *other = new LazyListView;
        column->addWidget(doomed);
        column->addWidget(other);
        for (LazyListView *list : {doomed, other})
            list->setBuilder([](int i) { return keyboardItem(i, 90, 1); });
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        doomed->resetItems(30);
        other->resetItems(30);
        doomed->layoutNow();
        other->layoutNow();
        QWidget *holder = doomed;
        if (inItem)
            holder = doomed->itemWidget(0)->findChild<QPushButton *>();
        holder->setFocus(Qt::TabFocusReason);
        QVERIFY(holder->hasFocus());
        delete doomed;

        QWidget *far = nullptr;
        for (int i = 0; i < other->count() && !far; ++i) {
            QWidget *item = other->itemWidget(i);
            if (item && !inView(*other, item))
                far = item->findChild<QPushButton *>();
        }
        QVERIFY(far);
        far->setFocus(Qt::TabFocusReason);
        QVERIFY(inView(*other, far));
    }

    // --- Pull to refresh and load more --------------------------------------------

    void refreshByWheelAndByPull()
    {
        RefreshController controller;
        PullableList list(&controller);
        QSignalSpy refresh(&controller, &RefreshController::refreshRequested);

        // The wheel turned on up at the top.
        wheel(list.viewport(), 120);
        wheel(list.viewport(), 120);
        QCOMPARE(refresh.size(), 0);
        wheel(list.viewport(), 120);
        QCOMPARE(refresh.size(), 1);
        QVERIFY(controller.isRefreshing());
        QVERIFY(list.showsRefreshSpinner());
        QCOMPARE(list.itemWidget(0)->y(), RefreshLoadList::refreshRowHeight);
        controller.refreshCompleted();
        QVERIFY(!list.showsRefreshSpinner());
        QCOMPARE(list.itemWidget(0)->y(), 0);

        // A short pull does nothing; a long one refreshes; a failed refresh ends too.
        list.pull(-RefreshLoadList::pullDistance + 10);
        QCOMPARE(refresh.size(), 1);
        list.pull(-RefreshLoadList::pullDistance - 5);
        QCOMPARE(refresh.size(), 2);
        controller.refreshFailed();
        QVERIFY(!list.showsRefreshSpinner());
        list.setEnablePullDown(false);
        list.pull(-200);
        QCOMPARE(refresh.size(), 2);
    }

    void loadMoreAtTheEnd()
    {
        RefreshController controller;
        PullableList list(&controller);
        QSignalSpy load(&controller, &RefreshController::loadingRequested);

        // Not while pull-up is off.
        list.setOffset(list.verticalScrollBar()->maximum());
        wheel(list.viewport(), -360);
        QCOMPARE(load.size(), 0);

        list.setEnablePullUp(true);
        list.setOffset(0);
        list.setOffset(list.verticalScrollBar()->maximum());
        QCOMPARE(load.size(), 1);
        QVERIFY(list.showsLoadSpinner());
        list.setOffset(list.verticalScrollBar()->maximum() - 1);
        QCOMPARE(load.size(), 1); // once while it runs
        controller.loadFailed();
        QVERIFY(!list.showsLoadSpinner());
        QCOMPARE(list.footerText(), QStringLiteral("Could not load more. Scroll down to try again."));
        // Pulling again retries.
        list.pull(RefreshLoadList::pullDistance);
        QCOMPARE(load.size(), 2);
        controller.loadNoData();
        controller.loadComplete();
        QCOMPARE(list.footerText(), QStringLiteral("No more to show"));
        list.pull(RefreshLoadList::pullDistance);
        QCOMPARE(load.size(), 2);
        // A refresh allows loading again.
        controller.requestRefresh();
        controller.refreshCompleted();
        QCOMPARE(controller.loadState(), RefreshController::LoadState::Idle);
        list.resetItems(40);
        list.setOffset(list.verticalScrollBar()->maximum());
        QCOMPARE(load.size(), 3);
    }

    // --- Lazy-load scroll view ----------------------------------------------------

    void lazyLoadFiresOnceUntilRearmed()
    {
        QScrollArea area;
        auto *content = new QWidget;
        content->setFixedSize(300, 2000);
        area.setWidget(content);
        area.resize(320, 400);
        area.show();
        LazyLoadScrollView lazy(&area, 100);
        QSignalSpy end(&lazy, &LazyLoadScrollView::endOfPage);
        QScrollBar *bar = area.verticalScrollBar();
        const int max = bar->maximum();
        bar->setValue(max - 101);
        QCOMPARE(end.size(), 0);
        bar->setValue(max - 100);
        QCOMPARE(end.size(), 1);
        QVERIFY(lazy.isLoading());
        bar->setValue(max);
        QCOMPARE(end.size(), 1);
        lazy.rearm();
        bar->setValue(max - 50);
        QCOMPARE(end.size(), 2);
        // Turning the wheel on at the end asks again once rearmed.
        lazy.rearm();
        bar->setValue(max);
        QCOMPARE(end.size(), 3);
        lazy.rearm();
        wheel(area.viewport(), -120);
        QCOMPARE(end.size(), 4);
    }

    // --- Network pictures --------------------------------------------------------

    void animatedPictureFadesInAndPlays()
    {
        NetworkImage image(QSize(100, 80));
        image.setFit(NetworkImage::Fit::Cover);
        image.setFadeIn(400, QEasingCurve::InQuad);
        image.show();
        image.setUrl(gifUrl(3));
        QCOMPARE(image.status(), NetworkImage::Status::Loading);
        QTRY_COMPARE(image.status(), NetworkImage::Status::Loaded);
        QVERIFY(image.pictureOpacity() < 1.0);
        QVERIFY(image.isAnimated());
        QVERIFY(image.isPlaying());
        QCOMPARE(image.naturalSize(), QSize(100, 80));
        QTRY_COMPARE(image.pictureOpacity(), 1.0);
        image.hide();
        QVERIFY(!image.isPlaying()); // plays only while shown

        // From memory: at once, without a fade.
        NetworkImage again(QSize(50, 40));
        again.setFadeIn(400);
        again.show();
        again.setUrl(gifUrl(3));
        QCOMPARE(again.status(), NetworkImage::Status::Loaded);
        QCOMPARE(again.pictureOpacity(), 1.0);
        QCOMPARE((*m_backend)->requestsTo("/giphy-media/media.gif").size(), std::size_t(1));
    }

    void placeholderUntilLoadedAndForFailures()
    {
        QPixmap placeholder(10, 10);
        placeholder.fill(Qt::red);
        NetworkImage image(QSize(20, 20));
        image.setPlaceholder(placeholder);
        image.setCircular(true);
        image.setUrl(QStringLiteral("http://127.0.0.1:1/none.png"));
        QTRY_COMPARE(image.status(), NetworkImage::Status::Failed);
        const QImage shot = image.grab().toImage();
        QCOMPARE(QColor(shot.pixel(10, 10)), QColor(Qt::red));
        QCOMPARE(qAlpha(shot.pixel(0, 0)), 0); // outside the circle
    }

    // A person's picture: the stored name stays one name inside ProfilePic/,
    // the default avatar stands for no name and for a picture that fails.
    void profileAvatar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("shown");
        QTest::newRow("stored") << "demo_profile.png" << "/ProfilePic/demo_profile.png" << true;
        QTest::newRow("no name") << "" << "" << false;
        QTest::newRow("path-like") << "../api/me?x=1#y" << "/ProfilePic/..%2Fapi%2Fme%3Fx%3D1%23y" << false;
    }

    void profileAvatar()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(bool, shown);
        ProfileAvatar avatar(30);
        avatar.setPhoto(name);
        QCOMPARE(QUrl(avatar.pictureUrl()).path(QUrl::FullyEncoded), path);
        if (!path.isEmpty())
            QTRY_COMPARE(NetworkImageLoader::instance().pendingCount(), 0);
        QTRY_COMPARE(avatar.showsDefault(), !shown);
    }

    void cacheStaysWithinItsBound()
    {
        NetworkImageLoader &loader = NetworkImageLoader::instance();
        const qsizetype onePicture = 200 * 200 * 4;
        loader.setCacheLimit(3 * onePicture + onePicture / 2);
        std::vector<std::unique_ptr<NetworkImage>> images;
        // One after the other, so that the order they entered the cache is known.
        for (int i = 0; i < 8; ++i) {
            images.push_back(std::make_unique<NetworkImage>(QSize(50, 50)));
            images.back()->setUrl(gifUrl(i, 200, 200));
            QTRY_COMPARE(loader.pendingCount(), 0);
        }
        QVERIFY(loader.cachedBytes() <= loader.cacheLimit());
        QVERIFY(loader.cachedCount() <= 3);
        // The widgets keep what they show.
        for (const auto &image : images)
            QCOMPARE(image->status(), NetworkImage::Status::Loaded);
        // The latest stay in memory; the first went.
        QVERIFY(!loader.cached(gifUrl(7, 200, 200)).isNull());
        QVERIFY(loader.cached(gifUrl(0, 200, 200)).isNull());
    }

    // clear() while a picture is on its way: the load ends there, whoever
    // waits for it told that it gave no picture, and its answer is never
    // kept or handed out; asked again, the picture loads anew. (Before, the
    // load stayed pending, its late answer filled the emptied cache, and the
    // old client was deleted inside that answer's finished().)
    void clearDuringALoad()
    {
        NetworkImageLoader &loader = NetworkImageLoader::instance();
        const QString url = gifUrl(9, 40, 40);
        const std::string path = "/giphy-media/media.gif";
        (*m_backend)->clearRequests();
        (*m_backend)->setDelay("GET", path, 300);
        const auto noDelay = qScopeGuard([this, path] { (*m_backend)->setDelay("GET", path, 0); });
        QList<bool> delivered; // per finished() for the address: whether it had a picture
        QObject context;
        connect(&loader, &NetworkImageLoader::finished, &context,
                [&](const QString &at, const NetworkImageLoader::Picture &picture) {
                    if (at == url)
                        delivered << !picture.isNull();
                });
        QCoro::Task<NetworkImageLoader::Picture> waiting = loader.picture(url);
        QTRY_COMPARE((*m_backend)->requestsTo(path).size(), std::size_t(1)); // its answer held back

        loader.clear();
        QCOMPARE(loader.pendingCount(), 0);
        QCOMPARE(delivered, QList<bool>{false});
        QVERIFY(waiting.isReady());
        QVERIFY(awaitTask(waiting).isNull());
        QVERIFY(!loader.recentlyFailed(url));

        // Asked again after the old answer's time: one picture, kept once.
        loader.load(url);
        QTRY_COMPARE(delivered.size(), 2);
        QCOMPARE(delivered, (QList<bool>{false, true}));
        QCOMPARE(loader.cachedCount(), 1);
        QCOMPARE(loader.requestCount(), 1);
        QCOMPARE((*m_backend)->requestsTo(path).size(), std::size_t(2));
    }

    // The loader asks through the program's one client (the network manager
    // the REST client uses, with its kept-alive connections), not one of its
    // own. A load on its way ends with the loader, also where no event loop
    // runs any more (the application's destructor deletes the loader), and
    // whoever waits for it is told so at once.
    void loaderGoesThroughTheOneClient()
    {
        QPointer<NetworkImageLoader> loader = &NetworkImageLoader::instance();
        loader->clear();
        QVERIFY(loader->findChildren<QNetworkAccessManager *>().isEmpty());
        // The addresses as they are answered: a reply is gone by the time
        // its picture, decoded on the pool, is handed over.
        QList<QUrl> answered;
        const QMetaObject::Connection counting =
            connect(&HttpExchange::manager(), &QNetworkAccessManager::finished,
                    [&answered](QNetworkReply *reply) { answered.append(reply->url()); });
        const auto disconnecting = qScopeGuard([counting] { QObject::disconnect(counting); });
        const QString shown = gifUrl(4, 40, 40);
        QVERIFY(!awaitTask(loader->picture(shown)).isNull());
        QTRY_VERIFY(!answered.isEmpty());
        QCOMPARE(answered.last(), QUrl(shown));

        QCoro::Task<NetworkImageLoader::Picture> waiting = loader->picture(gifUrl(3, 40, 40));
        QCOMPARE(loader->pendingCount(), 1);
        delete loader.data(); // no event loop runs from here on
        QVERIFY(waiting.isReady());
        QVERIFY(awaitTask(waiting).isNull());
        QVERIFY(&NetworkImageLoader::instance() != nullptr); // made anew when next used
    }

    // When a page goes, the pictures nothing shows any more leave memory;
    // pictures still on screen stay, and so do small ones (avatars, icons:
    // shown again on the next page, they are not asked for again).
    void unusedPicturesAreReleased_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("stillShown");
        QTest::addColumn<bool>("stays");
        QTest::newRow("large, shown no more") << 600 << false << false;
        QTest::newRow("large, still shown") << 600 << true << true;
        QTest::newRow("small, shown no more") << 96 << false << true;
    }

    void unusedPicturesAreReleased()
    {
        QFETCH(int, side);
        QFETCH(bool, stillShown);
        QFETCH(bool, stays);
        NetworkImageLoader &loader = NetworkImageLoader::instance();
        const QString url = gifUrl(1, side, side);
        auto image = std::make_unique<NetworkImage>(QSize(side, side));
        image->setUrl(url);
        QTRY_COMPARE(image->status(), NetworkImage::Status::Loaded);
        QVERIFY(!loader.cached(url).isNull());
        const qsizetype held = loader.cachedBytes();
        if (!stillShown)
            image.reset();
        loader.releaseUnused();
        QCOMPARE(!loader.cached(url).isNull(), stays);
        QCOMPARE(loader.cachedBytes() == held, stays);
        if (image)
            QCOMPARE(image->status(), NetworkImage::Status::Loaded);
        // A picture that comes back after it left is asked for once more.
        const int requests = loader.requestCount();
        NetworkImage again(QSize(side, side));
        again.setUrl(url);
        QTRY_COMPARE(again.status(), NetworkImage::Status::Loaded);
        QCOMPARE(loader.requestCount(), requests + (stays ? 0 : 1));
    }

    // Side-menu pages release the pictures only they showed when they are
    // left (after the page is gone), without a call of their own.
    void leavingAPageReleasesItsPictures()
    {
        NetworkImageLoader &loader = NetworkImageLoader::instance();
        const QString url = gifUrl(2, 600, 600);
        auto *page = new QWidget;
        auto *image = new NetworkImage(QSize(600, 600), page);
        image->setUrl(url);
        QTRY_COMPARE(image->status(), NetworkImage::Status::Loaded);
        NetworkImageLoader::releaseUnusedWhenGone(page);
        loader.releaseUnused(); // still shown: stays
        QVERIFY(!loader.cached(url).isNull());
        page->deleteLater();
        QTRY_VERIFY(loader.cached(url).isNull());
    }

    void largePicturesAreDecodedSmaller()
    {
        QImage large(4000, 2000, QImage::Format_RGB32);
        large.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        large.save(&buffer, "PNG");
        const NetworkImageLoader::Picture picture = NetworkImageLoader::decode(bytes);
        QCOMPARE(picture.naturalSize, QSize(4000, 2000));
        QCOMPARE(picture.image.size(), QSize(NetworkImageLoader::maxDecodedSide, NetworkImageLoader::maxDecodedSide / 2));
        QVERIFY(!picture.isAnimated());
        QVERIFY(NetworkImageLoader::decode("not a picture").isNull());
    }

    // Pictures come only from the program's own hosts: GIFs and stickers
    // from the GIPHY media hosts (a setting: the fake back end's GIPHY
    // pictures here), pictures from the back end's ProfilePic/ folder, and
    // weather icons from their icon server. Any other address (a GIF
    // comment's address rewritten to another server, say) is never asked
    // and shows the broken picture.
    void picturesOnlyFromTheProgramsOwnHosts_data()
    {
        QTest::addColumn<QString>("address"); // {backend}, {port} and {foreign} stand for the two servers
        QTest::addColumn<bool>("allowed");
        const QString gif = QStringLiteral("giphy-media/media.gif?kind=gif&n=5&w=40&h=40");
        QTest::newRow("GIPHY picture") << "{backend}" + gif << true;
        QTest::newRow("post picture") << "{backend}ProfilePic/post_1.png" << true;
        QTest::newRow("weather icon") << "{backend}img/wn/10d@2x.png" << true;
        QTest::newRow("another port") << "{foreign}" + gif << false;
        QTest::newRow("another host name") << "http://localhost:{port}/" + gif << false;
        QTest::newRow("https for http") << "https://127.0.0.1:{port}/" + gif << false;
        QTest::newRow("user name in the address") << "http://someone@127.0.0.1:{port}/" + gif << false;
        QTest::newRow("back end, outside the folders") << "{backend}api/ExploreCommunity/getAllTag" << false;
        QTest::newRow("back end, out by dot segments") << "{backend}ProfilePic/../api/ExploreCommunity/getAllTag"
                                                       << false;
        QTest::newRow("back end, out by encoded dots") << "{backend}giphy-media/%2e%2e/api/ExploreCommunity/getAllTag"
                                                       << false;
    }

    void picturesOnlyFromTheProgramsOwnHosts()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        RawHttpServer foreign;
        foreign.setScript(RawHttpServer::answer(200, pngBytes(QSize(40, 40)), "image/png"));
        address.replace(QStringLiteral("{backend}"), QString::fromStdString((*m_backend)->baseUrl()))
            .replace(QStringLiteral("{port}"), QString::number(m_backend->port()))
            .replace(QStringLiteral("{foreign}"), foreign.url());
        (*m_backend)->clearRequests();

        NetworkImage image(QSize(40, 40));
        image.setUrl(address);
        QTRY_VERIFY(image.status() != NetworkImage::Status::Loading);
        QCOMPARE(image.status(), allowed ? NetworkImage::Status::Loaded : NetworkImage::Status::Failed);
        QCOMPARE(foreign.requests().size(), 0);
        QCOMPARE((*m_backend)->requests().size(), std::size_t(allowed ? 1 : 0));
    }

    // A picture that cannot be shown (an answer that is no picture, a
    // picture whose data is damaged, one that is not there) shows the broken
    // picture in its place rather than nothing, and is asked for once:
    // showing it again, in another widget too, asks no more.
    void brokenPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // stored under the name; empty: none stored
        QTest::addColumn<QSize>("natural");
        QByteArray damaged = pngBytes(QSize(300, 200));
        damaged.truncate(damaged.indexOf("IDAT") + 12);
        QTest::newRow("no picture") << QByteArray("<html>not a picture</html>") << QSize();
        QTest::newRow("damaged picture") << damaged << QSize(300, 200);
        QTest::newRow("not there") << QByteArray() << QSize();
    }

    void brokenPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, natural);
        const std::string name = std::string("broken_") + QTest::currentDataTag() + ".png";
        if (!bytes.isEmpty()) {
            std::lock_guard lock((*m_backend)->dataMutex());
            (*m_backend)->community().pictures[name] = bytes.toStdString();
        }
        const QString url = QString::fromStdString((*m_backend)->baseUrl()) + QStringLiteral("ProfilePic/")
            + QString::fromStdString(name);

        NetworkImage image(QSize(120, 90));
        image.setUrl(url);
        QTRY_COMPARE(image.status(), NetworkImage::Status::Failed);
        QCOMPARE(image.naturalSize(), natural);
        const QImage shot = image.grab().toImage();
        QVERIFY2(qAlpha(shot.pixel(60, 45)) == 255, "the broken picture is drawn");
        QVERIFY(shot.pixel(60, 45) != shot.pixel(2, 2)); // a sign on a plain ground

        NetworkImage again(QSize(60, 45));
        again.setUrl(url);
        QCOMPARE(again.status(), NetworkImage::Status::Failed);
        image.setUrl(QString());
        image.setUrl(url);
        QTRY_COMPARE(image.status(), NetworkImage::Status::Failed);
        QCOMPARE((*m_backend)->requestsTo("/ProfilePic/" + name).size(), std::size_t(1));
    }

    // A picture larger than the decoder's allocation limit is decoded at the
    // size it is shown at, not whole. (The limit is lowered so that a small
    // fixture shows it: 2400 x 1800 is 16 MB decoded, the limit 4 MB.)
    void largePicturesAreDecodedAtTheShownSize()
    {
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(4);
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        const std::string name = "large_shown.png";
        {
            std::lock_guard lock((*m_backend)->dataMutex());
            (*m_backend)->community().pictures[name] = pngBytes(QSize(2400, 1800)).toStdString();
        }
        NetworkImage image(QSize(300, 225));
        image.setFit(NetworkImage::Fit::Fill);
        image.setUrl(QString::fromStdString((*m_backend)->baseUrl() + "ProfilePic/" + name));
        QTRY_VERIFY(image.status() != NetworkImage::Status::Loading);
        QCOMPARE(image.status(), NetworkImage::Status::Loaded);
        QCOMPARE(image.naturalSize(), QSize(2400, 1800));
        const qreal ratio = image.devicePixelRatioF();
        QVERIFY2(image.image().width() >= 300 * ratio && image.image().width() <= 2 * 300 * ratio,
                 qPrintable(QString::number(image.image().width())));
        QCOMPARE(image.image().pixelColor(150, 100), QColor(Qt::darkCyan));
    }

    // --- Text from outside, and sends on their way -------------------------------------

    void plainLabelShowsMarkupAsText()
    {
        const QString hostile = QStringLiteral("<span style='font-size:48px;color:red'>STAGE</span><img src=':/assets/images/hug.png' width=200>");
        PlainLabel label(hostile, WidgetStyle::inter(12), Qt::black, nullptr);
        label.setText(hostile); // a later text is plain too
        QCOMPARE(label.textFormat(), Qt::PlainText);
        label.adjustSize();
        // One line at the label's own size: the characters themselves, no picture.
        QCOMPARE(label.sizeHint().height(), QFontMetrics(label.font()).height());
        QVERIFY(qAbs(label.sizeHint().width() - QFontMetrics(label.font()).horizontalAdvance(hostile)) <= 2);
    }

    // The labels that show texts from outside (names, titles, topics,
    // feelings: the doctor's patients and the name over a conversation, the
    // notes, the feed's titles and topics, the profile) show a text's
    // direction controls that reach past it as nothing, even where the text
    // stands alone: an override no longer reverses the rest ("exe.live" read
    // as "evil.exe"). Each is drawn as the plain text would be, and keeps
    // the text it was given.
    void directionControlsReachNothingWhereShown_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reads");
        const QString plain = QStringLiteral("exe.live");
        const QList<std::pair<const char *, QString>> texts{
            {"an override", QStringLiteral("\u202Eexe.live")},
            {"an override, closed", QStringLiteral("\u202Eexe.live\u202C")},
            {"a stray isolate end, then an override", QStringLiteral("\u2069\u202Eexe.live")},
            {"an embedding", QStringLiteral("\u202Bexe.live")},
        };
        for (const char *label : {"plain label", "wrapping label", "one line", "three lines", "every line"})
            for (const auto &[name, text] : texts)
                QTest::addRow("%s, %s", label, name) << QString::fromLatin1(label) << text << plain;
    }

    void directionControlsReachNothingWhereShown()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QString, reads);
        const QFont font = WidgetStyle::inter(15, QFont::Medium);
        const auto shot = [&](const QString &shown) {
            std::unique_ptr<QWidget> widget;
            if (label.endsWith(QLatin1String("label"))) {
                auto *plain = new PlainLabel(shown, font, Qt::black, nullptr);
                plain->setWordWrap(label.startsWith(QLatin1String("wrapping")));
                widget.reset(plain);
            } else {
                const int lines = label == QLatin1String("one line") ? 1 : label == QLatin1String("three lines") ? 3
                                                                                                                 : MaxLinesLabel::allLines;
                auto *maxLines = new MaxLinesLabel(shown, lines);
                maxLines->setFont(font);
                widget.reset(maxLines);
            }
            widget->setAttribute(Qt::WA_DontShowOnScreen);
            widget->resize(160, 40);
            widget->show();
            return widget->grab().toImage();
        };
        const QImage expected = shot(reads);
        QCOMPARE(shot(text), expected);
        // The text itself is kept as it came.
        PlainLabel kept(text);
        QCOMPARE(kept.text(), text);
        MaxLinesLabel keptToo(text, 1);
        QCOMPARE(keptToo.text(), text);
    }

    // A form field of several lines (a profile's Summary, Story) wraps its
    // text at its width: every line fits the field and no sideways scroll
    // bar shows under it, whatever the text.
    void fieldOfLinesNeverScrollsSideways_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("sentences") << QStringLiteral(
            "Diagnosed with COPD in 2019. I walk every morning, use my inhaler twice a day and keep a diary of my "
            "breathing, which helps me notice a bad week early.");
        QTest::newRow("more lines than the field shows") << QStringLiteral(
            "Pursed-lip breathing helped me more than I expected after the third week of rehab. ").repeated(6);
        QTest::newRow("a word longer than the line") << QStringLiteral("https://example.org/") + QString(80, u'x');
        QTest::newRow("paragraphs") << QStringLiteral("First line\nSecond line\n\nFourth line, a longer one that wraps "
                                                      "at the field's width and goes on");
    }

    void fieldOfLinesNeverScrollsSideways()
    {
        QFETCH(QString, text);
        TextEditingController controller(text);
        TextFormFieldOptions several;
        several.maxLines = 3;
        std::unique_ptr<TextFormField> field(textFormField(&controller, QStringLiteral("Summary"), {},
                                                           KeyboardType::Multiline, TextInputAction::Newline, {},
                                                           several));
        field->setFixedWidth(460);
        field->show();
        QVERIFY(QTest::qWaitForWindowExposed(field.get()));
        QPlainTextEdit *edit = field->textEdit();
        QVERIFY(edit);
        QCoreApplication::processEvents();
        QVERIFY(!edit->horizontalScrollBar()->isVisible());
        const int room = edit->viewport()->width();
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
            QTextLayout *layout = block.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i)
                QVERIFY2(layout->lineAt(i).naturalTextWidth() <= room,
                         qPrintable(QStringLiteral("line %1 of \"%2\": %3 of %4")
                                        .arg(i)
                                        .arg(block.text().left(20))
                                        .arg(layout->lineAt(i).naturalTextWidth())
                                        .arg(room)));
        }
        // The end of the text in view leaves it where it was sideways.
        edit->moveCursor(QTextCursor::End);
        QCOMPARE(edit->horizontalScrollBar()->value(), 0);
    }

    // The rule between list entries: one line of its colour across the
    // middle, inside a page with a style sheet as in the program, without a
    // style sheet of its own (a long feed builds hundreds of them).
    void listDividerDrawsItsLine()
    {
        QWidget page;
        page.setStyleSheet(QStringLiteral("QWidget { background: white; }"));
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        QFrame *divider = listDivider();
        column->addWidget(divider);
        column->addStretch(1);
        page.resize(120, 40);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(divider->styleSheet().isEmpty());
        QCOMPARE(divider->geometry(), QRect(0, 0, page.width(), 3));
        const QImage shot = page.grab().toImage();
        for (int x : {0, page.width() / 2, page.width() - 1}) {
            QCOMPARE(shot.pixelColor(x, 0), QColor(Qt::white));
            QCOMPARE(shot.pixelColor(x, 1), QColor(QStringLiteral("#E1E4F0")));
            QCOMPARE(shot.pixelColor(x, 2), QColor(Qt::white));
        }
    }

    void isolatedTextKeepsWhatFollowsInOrder_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("inside"); // what stands in the program's isolate
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
        const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
        // Right-to-left writing stays as written: its isolates, marks and all.
        QTest::newRow("a Hebrew title") << hebrew << hebrew;
        QTest::newRow("a Hebrew title in a first-strong isolate")
            << "FSI:\u2068" + hebrew + "\u2069 1" << "FSI:\u2068" + hebrew + "\u2069 1";
        QTest::newRow("an Arabic title") << arabic + " 2" << arabic + " 2";
        QTest::newRow("an Arabic title in a right-to-left isolate, with a mark")
            << "\u2067" + arabic + "\u2069\u200F 2" << "\u2067" + arabic + "\u2069\u200F 2";
        QTest::newRow("isolates within isolates")
            << "a \u2066b \u2067" + hebrew + "\u2069 c\u2069 d" << "a \u2066b \u2067" + hebrew + "\u2069 c\u2069 d";
        // What would reach past the text is neutralised where it stood.
        QTest::newRow("an override") << QStringLiteral("STAGE\u202E") << QStringLiteral("STAGE\u2060");
        QTest::newRow("the override trick, closed")
            << QStringLiteral("x\u202Eevil\u202C") << QStringLiteral("x\u2060evil\u2060");
        QTest::newRow("a stray isolate end, then an override")
            << QStringLiteral("x\u2069\u202E") << QStringLiteral("x\u2060\u2060");
        QTest::newRow("two isolate ends, then an embedding")
            << QStringLiteral("x\u2069\u2069\u202B") << QStringLiteral("x\u2060\u2060\u2060");
        QTest::newRow("an isolate of its own left open") << QStringLiteral("\u2067x") << QStringLiteral("\u2060x");
        QTest::newRow("an isolate closed in the next paragraph")
            << QStringLiteral("\u2067x\ny\u2069") << QStringLiteral("\u2060x\ny\u2060");
        QTest::newRow("every control")
            << QStringLiteral("\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069x")
            << QStringLiteral("\u2060\u2060\u2060\u2060\u2060\u2060\u2060\u2068\u2069x");
        QTest::newRow("Hebrew in a closed isolate, then a stray end and an override")
            << "\u2067" + hebrew + "\u2069\u2069\u202E" << "\u2067" + hebrew + "\u2069\u2060\u2060";
    }

    // A user's stage stands in one isolate, the program's: direction controls
    // in it must not turn the date after it around, and right-to-left words
    // the user kept to themselves with isolates of their own keep their order.
    void isolatedTextKeepsWhatFollowsInOrder()
    {
        QFETCH(QString, stage);
        QFETCH(QString, inside);
        const QString isolated = isolatedText(stage);
        QCOMPARE(isolated, QChar(0x2068) + inside + QChar(0x2069));

        const QString date = QStringLiteral(". 12 May");
        const QString text = isolated + QStringLiteral(" ") + date;
        QVERIFY(readsLeftToRight(text, int(text.size() - date.size()), WidgetStyle::inter(12)));
        // The date stands right of everything the user wrote.
        if (!inside.contains(QLatin1Char('\n'))) {
            const QList<qreal> x = caretPositions(text, WidgetStyle::inter(12));
            const qreal dateAt = x.at(text.size() - date.size());
            for (int i = 0; i < int(isolated.size()); ++i)
                QVERIFY2(x.at(i) <= dateAt, qPrintable(QString::number(i)));
        }
    }

    // A number after a right-to-left word in the user's own isolate stays
    // after it: "FSI:" + FSI + "שלום" + PDI + " 1" does not read "FSI:1 שלום".
    void isolatedTextKeepsRightToLeftWriting()
    {
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
        const QString shown = isolatedText("FSI:\u2068" + hebrew + "\u2069 1");
        const QList<qreal> x = caretPositions(shown, WidgetStyle::inter(12));
        const qsizetype word = shown.indexOf(hebrew);
        for (qsizetype i = word; i <= word + hebrew.size(); ++i)
            QVERIFY(x.at(i) < x.at(shown.indexOf(QLatin1Char('1'))));
    }

    void emojiDrawInColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("colour");
        QTest::newRow("a red heart") << QStringLiteral("I \u2764\uFE0F it") << true;
        QTest::newRow("a sun") << QStringLiteral("\u2600\uFE0F today") << true;
        QTest::newRow("a warning sign") << QStringLiteral("\u26A0\uFE0F careful") << true;
        QTest::newRow("a heart on fire, joined") << QStringLiteral("\u2764\uFE0F\u200D\U0001F525") << true;
        // Without the selector the heart is a character of the text.
        QTest::newRow("a heart as text") << QStringLiteral("I \u2764 it") << false;
    }

    // A character followed by U+FE0F asks for its emoji form: every shared
    // widget that shows people's texts draws it from the colour emoji font
    // (Inter has a plain black heart, which Qt takes first).
    void emojiDrawInColour()
    {
        QFETCH(QString, text);
        QFETCH(bool, colour);
        QVERIFY(AppFonts::installEmoji());
        const QFont font = WidgetStyle::inter(20);
        TextEditingController lineText(text);
        TextEditingController fieldText(text);
        TextEditingController formLineText(text);
        TextEditingController formFieldText(text);
        TextFormFieldOptions several;
        several.maxLines = 3;
        std::vector<std::pair<QString, std::unique_ptr<QWidget>>> shown;
        shown.emplace_back("plain label", std::make_unique<PlainLabel>(text, font, Qt::black));
        auto wrapped = std::make_unique<PlainLabel>(text, font, Qt::black);
        wrapped->setWordWrap(true);
        shown.emplace_back("plain label, wrapped", std::move(wrapped));
        auto lines = std::make_unique<MaxLinesLabel>(text, 2);
        lines->setFont(font);
        shown.emplace_back("label of some lines", std::move(lines));
        shown.emplace_back("one-line field", std::make_unique<BoundLineEdit>(&lineText, QString()));
        shown.emplace_back("growing field", std::make_unique<GrowingTextField>(&fieldText, QString(), 3));
        shown.emplace_back("form field", std::unique_ptr<QWidget>(textFormField(&formLineText, QString(), {},
                                                                               KeyboardType::Text,
                                                                               TextInputAction::Done, {})));
        shown.emplace_back("form field of lines",
                           std::unique_ptr<QWidget>(textFormField(&formFieldText, QString(), {}, KeyboardType::Multiline,
                                                                  TextInputAction::Newline, {}, several)));
        shown.emplace_back("chat bubble", std::make_unique<ChatBubble>(text, QStringLiteral("10:00"), false));
        for (auto &[name, widget] : shown) {
            if (!qobject_cast<ChatBubble *>(widget.get()))
                widget->resize(320, 90);
            const QImage image = widget->grab().toImage();
            // The warm colours of these emoji (red, orange, yellow); the
            // widgets' own colours are greys and blues.
            int coloured = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    const int hue = pixel.hsvHue();
                    if (pixel.hsvSaturation() > 120 && pixel.value() > 120 && (hue <= 60 || hue >= 330))
                        ++coloured;
                }
            // A colour emoji of this size paints a few hundred of them.
            QVERIFY2(colour ? coloured > 40 : coloured == 0,
                     qPrintable(name + QStringLiteral(": %1 coloured pixels").arg(coloured)));
        }
    }

    void requestGateLetsOneRequestOut()
    {
        int changes = 0;
        RequestGate gate([&changes] { ++changes; });
        {
            RequestGate::Ticket first = gate.enter();
            QVERIFY(first);
            QVERIFY(gate.isBusy());
            QVERIFY(!gate.enter()); // a second press while the first is out
            QVERIFY(gate.enter(QStringLiteral("other"))); // another key is free
            QCOMPARE(changes, 3); // busy, other busy, other free
            RequestGate::Ticket moved = std::move(first);
            QVERIFY(!first);
            QVERIFY(gate.isBusy());
        }
        QVERIFY(!gate.isBusy());
        QVERIFY(!gate.isAnyBusy());
        QCOMPARE(changes, 4);
        QVERIFY(gate.enter()); // free again

        // A ticket that outlives its gate gives back nothing.
        RequestGate::Ticket orphan;
        {
            RequestGate shortLived([&changes] { ++changes; });
            orphan = shortLived.enter();
        }
        const int before = changes;
        orphan.release();
        QCOMPARE(changes, before);
    }
};

QTEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
