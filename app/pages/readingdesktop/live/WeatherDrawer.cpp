/*
 * The weather drawer: a connection line, a heading, a search field and three tabs (Today,
 * Tomorrow, 5 days), each a scroll area holding a weather card and a feeling card. Every
 * LivePageState::changed runs redraw(). redraw() syncs the tab and the search text, rebuilds the
 * cards only when the weather revision, the date line or the failure text changed, and then places
 * or hides the suggestion overlay. The overlay is a child of the top-level window, placed under
 * the search box. Event filters on the drawer and its ancestors keep it in place when they move or
 * resize. User edits go to LiveWeather's search controller and onSearchChanged, and controller
 * changes come back into the field.
 */
#include "pages/readingdesktop/live/WeatherDrawer.h"

#include "global/Clock.h"
#include "pages/readingdesktop/live/FeelingCard.h"
#include "pages/readingdesktop/live/LivePageState.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "pages/readingdesktop/live/SuggestionOverlay.h"
#include "pages/readingdesktop/live/WeatherDrawerAqiBox.h"
#include "pages/readingdesktop/live/WeatherDrawerCard.h"
#include "pages/readingdesktop/live/WeatherDrawerForecastColumn.h"
#include "pages/readingdesktop/live/WeatherDrawerTexts.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AssetImages.h"
#include "widgets/Error.h"
#include "widgets/FocusRing.h"
#include "widgets/NetworkImage.h"
#include "widgets/PlainLabel.h"
#include "widgets/PageStyle.h"
#include "widgets/TabOrder.h"
#include "widgets/TextEditingController.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Down in the search field takes the keyboard to the first place found.
class DownToPlaces : public QObject
{
public:
    // A QPointer, so once the overlay is deleted the filter lets every event through.
    DownToPlaces(SuggestionOverlay *places, QObject *parent)
        : QObject(parent)
        , m_places(places)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Acts only on key presses while the overlay is visible with at least one row.
        if (event->type() != QEvent::KeyPress || !m_places || !m_places->isVisible() || m_places->rowCount() == 0)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Down with no modifier other than the keypad flag qualifies. Returning true consumes
        // the key so the field never sees it.
        if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        m_places->row(0)->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QPointer<SuggestionOverlay> m_places;
};

constexpr int kDrawerPadding = 10;
const char *kDrawerMuted = "color: #7A7F9A;";
const char *kDrawerDark = "color: #222222;";

// The drawer's texts come from the weather and places services: plain text.
QLabel *drawerLabel(const QString &text, const QFont &font, const char *style, QWidget *parent, const char *name)
{
    auto *l = new PlainLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

QPixmap searchIcon()
{
    // 36 by 36 device pixels at ratio 2 are 18 by 18 logical, matching the tool button's icon
    // size; the drawing uses logical coordinates.
    QPixmap pixmap(QSize(36, 36));
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x7A, 0x7F, 0x9A), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(7.5, 7.5), 5, 5);
    painter.drawLine(QPointF(11.3, 11.3), QPointF(15.5, 15.5));
    return pixmap;
}

// Lets the content of a scroll area follow mouse drags as well as the wheel.
void dragScrolls(QScrollArea *area)
{
    // Both left-mouse drags and touch gestures on the viewport drive the scroller.
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    QScrollerProperties properties = QScroller::scroller(area->viewport())->scrollerProperties();
    // With every overshoot setting at zero or off, the content stops at its ends instead of
    // springing past them.
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.0);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.0);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    QScroller::scroller(area->viewport())->setScrollerProperties(properties);
}

// The weather icon of an item (or the sun when there is no item).
QWidget *bigIcon(const std::optional<QString> &code, bool hasItem, QWidget *parent)
{
    // With no item, a local sun picture is shown. With an item, a network image is shown, left
    // without a URL when the item has no icon code.
    if (!hasItem) {
        auto *sun = new QLabel(parent);
        sun->setObjectName(QStringLiteral("weatherSun"));
        sun->setFixedSize(55, 55);
        sun->setScaledContents(true);
        sun->setPixmap(AssetImages::pixmap(QStringLiteral(":/assets/images/weather_sun.png")));
        return sun;
    }
    auto *icon = new NetworkImage(QSize(55, 55), parent);
    icon->setObjectName(QStringLiteral("weatherIcon"));
    icon->setShowsBroken(false);
    if (code)
        icon->setUrl(LiveWeather::iconUrl(*code));
    return icon;
}

// The row of the Today and Tomorrow cards: icon and AQI box on the left, the
// large temperature and the day and night temperatures on the right.
template <typename Item>
void addSummaryRow(QVBoxLayout *layout, const std::vector<Item> &items, bool aqiTooltip, QWidget *parent)
{
    // The first item gives the icon, the AQI box and the large temperature, and the last item
    // gives the day and night line. For example, with three Tomorrow items the icon comes from the
    // first and the day/night line from the third.
    const Item *first = items.empty() ? nullptr : &items.front();
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(bigIcon(first ? first->icon : std::nullopt, first != nullptr, parent), 0, Qt::AlignHCenter);
    // The AQI box is always added, with an empty key when there is no item or it has no air key.
    auto *aqi = new WeatherDrawerAqiBox(first && first->airKey ? *first->airKey : QString(), parent);
    if (aqiTooltip)
        aqi->setToolTip(QStringLiteral("Air Quality Index"));
    left->addWidget(aqi, 0, Qt::AlignHCenter);
    row->addLayout(left);
    row->addStretch(1);
    // The temperature column exists only when there is an item.
    if (first) {
        auto *right = new QVBoxLayout;
        right->setSpacing(2);
        auto *temp = drawerLabel(first->temp, WidgetStyle::inter(40, QFont::Bold), kDrawerDark, parent, "bigTemp");
        temp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(temp);
        auto *dayNight = drawerLabel(WeatherDrawerTexts::dayNight(items.back()), WidgetStyle::inter(13), kDrawerMuted, parent,
                               "dayNight");
        dayNight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(dayNight);
        right->addStretch(1);
        row->addLayout(right);
    }
    layout->addLayout(row);
}

// A sideways list of columns, 120 high; every column gets an item or none.
QScrollArea *hourlyStrip(const std::vector<std::optional<weather_response::WeatherItem>> &items,
                         const QStringList &hours, bool fillWidth, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("hourlyStrip"));
    area->setAccessibleName(QStringLiteral("Hourly forecast"));
    area->setFixedHeight(120);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With fillWidth, the columns share the width equally and never scroll. Otherwise they keep
    // their own widths, a trailing stretch takes the rest, and a scroll bar appears when they
    // overflow.
    area->setHorizontalScrollBarPolicy(fillWidth ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(true);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }") + PageStyle::scrollBarStyle());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("hourlyContent"));
    content->setStyleSheet(QStringLiteral("QWidget#hourlyContent { background: transparent; }"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(fillWidth ? 6 : 2);
    for (size_t i = 0; i < items.size(); ++i) {
        // QStringList::value gives an empty hour past the list's end.
        auto *column = new WeatherDrawerForecastColumn(items[i], hours.value(qsizetype(i)), content);
        row->addWidget(column, fillWidth ? 1 : 0);
    }
    if (!fillWidth)
        row->addStretch(1);
    area->setWidget(content);
    // Neither the viewport nor the content fills a background, so the drawer's painted colour
    // shows through.
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    dragScrolls(area);
    return area;
}

QFrame *drawerDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #ECEEF4; border: none;"));
    return line;
}

} // namespace

// The three cards start without a parent; makeTab moves each into its tab's content.
WeatherDrawer::WeatherDrawer(LivePageState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_connectionArea(new QWidget(this))
    , m_connectionLabel(new PlainLabel(m_connectionArea))
    , m_searchBox(new QWidget(this))
    , m_searchField(new QLineEdit(m_searchBox))
    , m_tabBar(new QTabBar(this))
    , m_tabView(new QStackedWidget(this))
    , m_todayCard(new WeatherDrawerCard)
    , m_tomorrowCard(new WeatherDrawerCard)
    , m_fiveDayCard(new WeatherDrawerCard)
{
    setObjectName(QStringLiteral("WeatherDrawer"));
    // The drawer's background comes from paintEvent, not from style sheets.
    setAttribute(Qt::WA_StyledBackground, false);
    // Whatever the page's style sheet says, the drawer's texts sit on its own surfaces.
    setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    setMinimumWidth(panelWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kDrawerPadding, 4, kDrawerPadding, kDrawerPadding);
    layout->setSpacing(6);

    // 1. The connection line; a tap anywhere on its area closes the drawer.
    m_connectionArea->setObjectName(QStringLiteral("connectionArea"));
    m_connectionArea->setFixedHeight(28);
    m_connectionArea->setCursor(Qt::PointingHandCursor);
    // The filter makes the whole area a tap target; see eventFilter.
    m_connectionArea->installEventFilter(this);
    auto *connectionRow = new QHBoxLayout(m_connectionArea);
    connectionRow->setContentsMargins(0, 0, 4, 0);
    connectionRow->addStretch(1);
    m_connectionLabel->setObjectName(QStringLiteral("connectionLine"));
    m_connectionLabel->setFont(WidgetStyle::inter(12, QFont::DemiBold));
    m_connectionLabel->setStyleSheet(QStringLiteral("color: #2E7D32;"));
    connectionRow->addWidget(m_connectionLabel);
    layout->addWidget(m_connectionArea);

    // 2. The heading.
    auto *heading = drawerLabel(QStringLiteral("Forecast"), WidgetStyle::inter(22, QFont::Bold), kDrawerDark, this, "heading");
    layout->addWidget(heading);

    // 3. The search field: hint "Search", a search icon at its end, no border.
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchBox->setFixedHeight(34);
    m_searchBox->setAttribute(Qt::WA_StyledBackground);
    m_searchBox->setStyleSheet(QStringLiteral("QWidget#searchBox { background: white; border-radius: 8px; }"));
    auto *searchRow = new QHBoxLayout(m_searchBox);
    searchRow->setContentsMargins(10, 0, 4, 0);
    searchRow->setSpacing(2);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search"));
    m_searchField->setFrame(false);
    m_searchField->setFont(WidgetStyle::fieldFont());
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: #222222; }"));
    searchRow->addWidget(m_searchField, 1);
    FocusRing::setFrame(m_searchField, m_searchBox, 8);
    auto *searchButton = new QToolButton(m_searchBox);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setAccessibleName(QStringLiteral("Search"));
    searchButton->setIcon(QIcon(searchIcon()));
    searchButton->setIconSize(QSize(18, 18));
    searchButton->setAutoRaise(true);
    searchButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    searchRow->addWidget(searchButton); // does nothing
    layout->addWidget(m_searchBox);
    layout->addSpacing(4);

    LiveWeather &weather = m_state.weather();
    // textEdited fires only on user edits, not on setText, so the controller-to-field sync below
    // never triggers a new search. The controller gets the text before onSearchChanged runs.
    connect(m_searchField, &QLineEdit::textEdited, this, [this](const QString &text) {
        LiveWeather &w = m_state.weather();
        w.searchController().setText(text);
        w.onSearchChanged(text);
    });
    connect(&weather.searchController(), &TextEditingController::changed, this, [this] {
        const QString text = m_state.weather().searchController().text();
        // Comparing first avoids a setText, and the cursor reset it brings, when the text is
        // already equal.
        if (m_searchField->text() != text)
            m_searchField->setText(text);
    });

    // 4. The tab bar.
    m_tabBar->setObjectName(QStringLiteral("drawerTabs"));
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setFont(WidgetStyle::inter(14, QFont::DemiBold));
    m_tabBar->setCursor(Qt::PointingHandCursor);
    m_tabBar->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: transparent; color: #8A8FA8; padding: 6px 12px 8px 12px; margin-right: 4px;"
        " border: none; border-bottom: 2px solid transparent; }"
        "QTabBar::tab:selected { color: #444C85; border-bottom: 2px solid #444C85; }"
        "QTabBar::tab:hover:!selected { color: #5A6196; }"));
    m_tabBar->addTab(QStringLiteral("Today"));
    m_tabBar->addTab(QStringLiteral("Tomorrow"));
    m_tabBar->addTab(QStringLiteral("5 days"));
    layout->addWidget(m_tabBar);

    // 5. The tab view.
    m_tabView->setObjectName(QStringLiteral("drawerTabView"));
    m_tabView->addWidget(makeTab(m_todayCard, 0));
    m_tabView->addWidget(makeTab(m_tomorrowCard, 1));
    m_tabView->addWidget(makeTab(m_fiveDayCard, 2));
    layout->addWidget(m_tabView, 1);

    // The stack follows the bar. The check skips the state write when redraw itself moved the bar
    // to the state's tab.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        m_tabView->setCurrentIndex(index);
        if (m_state.drawerTabIndex() != index)
            m_state.setDrawerTabIndex(index);
    });

    // Hosted on the parent's window so it can float over both the page and the drawer; without a
    // parent it becomes the drawer's child. The destructor deletes it.
    m_overlay = new SuggestionOverlay(weather, parent ? parent->window() : this);
    m_overlay->setKeyTarget(this);
    m_overlay->setFocusHome(m_searchField);
    // Return takes the keyboard to the places found (and looks again when
    // none are shown).
    m_searchField->installEventFilter(new DownToPlaces(m_overlay, m_searchField));
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        // With rows visible, Return moves to the first row. Otherwise, a non-empty text is
        // searched again.
        if (m_overlay && m_overlay->isVisible() && m_overlay->rowCount() > 0) {
            m_overlay->row(0)->setFocus(Qt::TabFocusReason);
            return;
        }
        if (!m_searchField->text().isEmpty())
            m_state.weather().onSearchChanged(m_searchField->text());
    });
    connect(&m_state, &LivePageState::changed, this, &WeatherDrawer::redraw);
    redraw();
}

WeatherDrawer::~WeatherDrawer()
{
    // m_overlay is a QPointer: if the window already deleted the overlay, data() is null and the
    // delete does nothing.
    delete m_overlay.data(); // it lives on the window, not in the drawer
}

FeelingCard *WeatherDrawer::feelingCard(int tab) const
{
    // Indexes 0 to 2 only; any other index gives null.
    return tab >= 0 && tab < 3 ? m_feelingCards[tab] : nullptr;
}

QScrollArea *WeatherDrawer::makeTab(WeatherDrawerCard *card, int index)
{
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("drawerTab%1").arg(index));
    AccessibleWidgets::setRole(area, QAccessible::Pane, QStringLiteral("Weather"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }") + PageStyle::scrollBarStyle());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("drawerTabContent"));
    content->setStyleSheet(QStringLiteral("QWidget#drawerTabContent { background: transparent; }"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    // The card is reparented into the tab's content.
    card->setParent(content);
    column->addWidget(card);
    // Each tab gets its own FeelingCard on the same page state.
    m_feelingCards[index] = new FeelingCard(m_state, content);
    column->addWidget(m_feelingCards[index]);
    column->addStretch(1);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    dragScrolls(area);
    return area;
}

void WeatherDrawer::redraw()
{
    // Connection line.
    const bool battery = m_state.showBattery().value_or(false);
    // The line stays empty unless showBattery holds true; a missing value counts as false.
    m_connectionLabel->setText(battery ? WeatherDrawerTexts::connectionLine(m_state.batteryLevel()) : QString());

    // Tabs follow the state (the chosen tab lasts as long as the page state).
    const int tab = std::clamp(m_state.drawerTabIndex(), 0, 2);
    if (m_tabBar->currentIndex() != tab)
        m_tabBar->setCurrentIndex(tab);
    m_tabView->setCurrentIndex(tab);

    // Search text follows its controller.
    const QString text = m_state.weather().searchController().text();
    if (m_searchField->text() != text)
        m_searchField->setText(text);

    // Computed on every redraw, so a change of day rebuilds the cards even when no new weather
    // came.
    const QString dateLine = WeatherDrawerTexts::todayDateLine(Clock::now());
    const LiveWeather &weather = m_state.weather();
    // A failure counts only while forecastFailed(), meaning there is no Today weather. A failure
    // that kept the place's weather still shows that weather.
    const QString failure = weather.forecastFailed() ? weather.weatherFailure() : QString();
    if (weather.weatherRevision() != m_builtRevision || dateLine != m_builtDateLine || failure != m_builtFailure)
        rebuildCards();
    syncOverlay();
}

void WeatherDrawer::rebuildCards()
{
    const LiveWeather &weather = m_state.weather();
    // These three values are what redraw compares against to decide on the next rebuild.
    m_builtRevision = weather.weatherRevision();
    m_builtDateLine = WeatherDrawerTexts::todayDateLine(Clock::now());
    m_builtFailure = weather.forecastFailed() ? weather.weatherFailure() : QString();
    // A control of a card that had the keyboard (Retry) goes with the old
    // card: the keyboard goes to the card's tab, not wherever Qt would hand
    // it (the next stop, anywhere).
    WeatherDrawerCard *const cards[] = {m_todayCard, m_tomorrowCard, m_fiveDayCard};
    // A QPointer: when the rebuild deletes the focused control, it becomes null, which the check
    // after the rebuild detects.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    bool focusInCard = false;
    for (WeatherDrawerCard *card : cards)
        focusInCard = focusInCard || (focus && card->isAncestorOf(focus));
    if (!m_builtFailure.isEmpty()) {
        // No weather came: every card says so, with Retry, instead of a sun,
        // a place and an empty air-quality box that would read as weather.
        for (WeatherDrawerCard *card : cards)
            buildFailed(card);
    } else {
        buildToday();
        buildTomorrow();
        buildFiveDays();
    }
    // Tab goes down the drawer as it shows, the cards built again included.
    chainTabOrder({m_searchBox, m_tabBar, m_todayCard, m_feelingCards[0], m_tomorrowCard, m_feelingCards[1],
                   m_fiveDayCard, m_feelingCards[2]});
    // Only when the keyboard was inside a card and its widget was deleted; a focused widget that
    // survives keeps the keyboard.
    if (focusInCard && !focus)
        m_tabBar->setFocus(Qt::OtherFocusReason);
}

void WeatherDrawer::buildFailed(WeatherDrawerCard *card)
{
    card->clear();
    // Shown even on the Tomorrow and 5-day tabs, whose cards are otherwise hidden when empty.
    card->setVisible(true);
    auto *error = new Error(WeatherDrawerTexts::forecastFailed(m_builtFailure),
                            [this] { m_state.weather().retryForecast(); }, card);
    error->setObjectName(QStringLiteral("forecastFailed"));
    card->contentLayout()->addWidget(error);
}

void WeatherDrawer::buildToday()
{
    const LiveWeather &weather = m_state.weather();
    WeatherDrawerCard *card = m_todayCard;
    card->clear();
    QVBoxLayout *layout = card->contentLayout();
    const auto &today = weather.todayWeather();

    // The date line always comes first, even with no Today items.
    layout->addWidget(drawerLabel(m_builtDateLine, WidgetStyle::inter(13), kDrawerMuted, card, "dateLine"));
    // The air-quality line appears only when the first Today item has air data.
    if (!today.empty() && today.front().air)
        layout->addWidget(drawerLabel(WeatherDrawerTexts::airQualityLine(*today.front().air), WidgetStyle::inter(13),
                                kDrawerDark, card, "airLine"));
    // The place name appears only when it is set and not empty.
    if (weather.locationName() && !weather.locationName()->isEmpty()) {
        auto *location = drawerLabel(*weather.locationName(), WidgetStyle::inter(17, QFont::DemiBold), kDrawerDark, card,
                               "locationName");
        location->setWordWrap(true);
        layout->addWidget(location);
    }
    layout->addSpacing(6);
    // Only the Today card's AQI box gets a tooltip.
    addSummaryRow(layout, today, true, card);

    const auto &hourly = weather.todayForecast();
    if (!hourly.empty()) {
        layout->addSpacing(8);
        layout->addWidget(drawerDivider(card));
        std::vector<std::optional<weather_response::WeatherItem>> items;
        QStringList hours;
        for (const auto &item : hourly) {
            // Every hourly item fills a column, so this strip has no empty columns and scrolls
            // sideways.
            items.emplace_back(item);
            // Server times are UTC: the strip shows the local hour.
            hours << WeatherDrawerTexts::localTime(item.date, QStringLiteral("HH:00"));
        }
        layout->addWidget(hourlyStrip(items, hours, false, card));
    }
}

void WeatherDrawer::buildTomorrow()
{
    const auto &tomorrow = m_state.weather().tomorrowForecast();
    WeatherDrawerCard *card = m_tomorrowCard;
    card->clear();
    card->setVisible(!tomorrow.empty()); // without items the tab shows the feeling card alone
    if (tomorrow.empty())
        return;
    QVBoxLayout *layout = card->contentLayout();
    const auto &first = tomorrow.front();
    layout->addWidget(drawerLabel(WeatherDrawerTexts::localTime(first.date, QStringLiteral("EEEE, d MMM yyyy")),
                            WidgetStyle::inter(13), kDrawerMuted, card, "dateLine"));
    if (first.air)
        layout->addWidget(drawerLabel(WeatherDrawerTexts::airQualityLine(*first.air), WidgetStyle::inter(13),
                                kDrawerDark, card, "airLine"));
    layout->addSpacing(6);
    addSummaryRow(layout, tomorrow, false, card);

    // Three columns, for the first three items; a column without an item
    // stays empty.
    layout->addSpacing(8);
    layout->addWidget(drawerDivider(card));
    std::vector<std::optional<weather_response::WeatherItem>> items;
    QStringList hours;
    // Always three columns. For example, with 2 items the third column is empty and its hour is an
    // empty string.
    for (size_t i = 0; i < 3; ++i) {
        if (i < tomorrow.size()) {
            items.emplace_back(tomorrow[i]);
            hours << WeatherDrawerTexts::localTime(tomorrow[i].date, QStringLiteral("HH:00"));
        } else {
            items.emplace_back(std::nullopt);
            hours << QString();
        }
    }
    layout->addWidget(hourlyStrip(items, hours, true, card));
}

void WeatherDrawer::buildFiveDays()
{
    const auto &days = m_state.weather().fiveDayForecast();
    WeatherDrawerCard *card = m_fiveDayCard;
    card->clear();
    // An empty five-day card is hidden, though its margins are still set below.
    card->setVisible(!days.empty());
    QVBoxLayout *layout = card->contentLayout();
    // The days' column as wide as its widest day, the gaps and the card's
    // sides narrow: a row fits the card beside the tab's scroll bar, its
    // air-quality box whole.
    const int side = WeatherDrawerCard::shadow + 10;
    layout->setContentsMargins(side, layout->contentsMargins().top(), side, layout->contentsMargins().bottom());
    const QFont dayFont = WidgetStyle::inter(14, QFont::DemiBold);
    int dayWidth = 0;
    // The widest day label is measured so that every row's day column gets the same width and the
    // icons line up.
    for (const auto &item : days)
        dayWidth = std::max(dayWidth, QFontMetrics(dayFont).horizontalAdvance(WeatherDrawerTexts::fiveDayLabel(item.date)));
    bool firstRow = true;
    for (const auto &item : days) {
        // Dividers go between rows only, never above the first.
        if (!firstRow)
            layout->addWidget(drawerDivider(card));
        firstRow = false;
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("fiveDayRow"));
        row->setFixedHeight(72);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto *day = drawerLabel(WeatherDrawerTexts::fiveDayLabel(item.date), dayFont, kDrawerDark, row, "dayLabel");
        day->setFixedWidth(dayWidth + 1);
        line->addWidget(day);
        line->addSpacing(6);
        auto *icon = new NetworkImage(QSize(35, 35), row);
        icon->setObjectName(QStringLiteral("dayIcon"));
        icon->setShowsBroken(false);
        if (item.icon)
            icon->setUrl(LiveWeather::iconUrl(*item.icon));
        line->addWidget(icon);
        line->addSpacing(4);
        line->addWidget(drawerLabel(item.temp, WidgetStyle::inter(16, QFont::DemiBold), kDrawerDark, row, "dayTemp"));
        line->addStretch(1);
        line->addSpacing(6);
        // Unlike the summary row, a day without an air key gets no AQI box.
        if (item.airKey)
            line->addWidget(new WeatherDrawerAqiBox(*item.airKey, row));
        layout->addWidget(row);
    }
}

bool WeatherDrawer::suggestionOverlayVisible() const
{
    return m_overlay && m_overlay->isVisible();
}

void WeatherDrawer::syncOverlay()
{
    // The window may already have deleted the overlay.
    if (!m_overlay)
        return;
    LiveWeather &weather = m_state.weather();
    // Refreshed first, so hasContent and preferredHeight reflect the current predictions.
    m_overlay->refresh();
    // Shown only when all four hold: LiveWeather has the overlay, overlayWithoutAnchor is true,
    // the drawer is visible, and there is something to list.
    const bool shown = weather.suggestionOverlayShown() && weather.overlayWithoutAnchor() && isVisible()
        && m_overlay->hasContent();
    if (!shown) {
        // The keyboard leaves a focused row for the search field before the row is hidden.
        m_overlay->focusHome();
        m_overlay->hide();
        return;
    }
    QWidget *window = this->window();
    if (m_overlay->parentWidget() != window)
        m_overlay->setParent(window); // the drawer joined another window
    // Placed just below the search box in window coordinates: 3 pixels to its left and 2 below its
    // bottom. Being 6 wider, it overhangs the box by 3 on each side.
    const QPoint topLeft = m_searchBox->mapTo(window, QPoint(-3, m_searchBox->height() + 2));
    // The preferred height is capped by the room left above the window's bottom minus 8, but never
    // below 60. For example, preferred 252 with window height 600 and top 400 gives 192; with top
    // 560 it gives 60.
    const int height = std::min(m_overlay->preferredHeight(), std::max(60, window->height() - topLeft.y() - 8));
    m_overlay->setGeometry(QRect(topLeft, QSize(m_searchBox->width() + 6, height)));
    m_overlay->show();
    // Raised so the overlay sits over the page's other children.
    m_overlay->raise();
}

void WeatherDrawer::watchAncestors()
{
    // Filters on the previous chain are removed first, so a drawer moved to new parents stops
    // watching the old ones.
    for (const QPointer<QObject> &object : std::as_const(m_watched)) {
        if (object)
            object->removeEventFilter(this);
    }
    m_watched.clear();
    // Watches the drawer and each parent up to and including its top-level window.
    for (QWidget *w = this; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
        if (w->isWindow())
            break;
    }
}

void WeatherDrawer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tab bar's tabs take their height from its style sheet only once
    // it is polished under the drawer's own, after the layout asked for its
    // size: without a new request the bar stays shorter than its tabs and
    // cuts off the chosen tab's underline.
    m_tabBar->updateGeometry();
    // Re-run on each show, since the drawer may now sit under different ancestors.
    watchAncestors();
    syncOverlay();
}

void WeatherDrawer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The overlay is a child of the window, not the drawer, so it must be hidden explicitly along
    // with the drawer.
    if (m_overlay)
        m_overlay->hide();
}

bool WeatherDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_connectionArea && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A tap counts only when the left button is released inside the area; a drag that ends
        // outside does nothing. Presses and releases are both consumed.
        if (mouse->button() == Qt::LeftButton && m_connectionArea->rect().contains(mouse->position().toPoint()))
            onConnectionTapped();
        return true;
    }
    if (watched == m_connectionArea && event->type() == QEvent::MouseButtonPress)
        return true;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // A move or resize of the drawer or of any watched ancestor repositions a visible overlay.
        if (watched != m_connectionArea && m_overlay && m_overlay->isVisible())
            syncOverlay();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WeatherDrawer::onConnectionTapped()
{
    // Open: close it (the suggestions go with it). Closed: open it.
    const bool wasOpen = m_state.endDrawerOpen();
    m_state.toggleEndDrawer();
    if (wasOpen)
        m_state.removeSuggestionOverlay();
}

void WeatherDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF4, 0xF5, 0xFA));
    painter.setPen(QColor(0xE3, 0xE5, 0xEE));
    // The left-edge line separates the drawer from the page.
    painter.drawLine(rect().topLeft(), rect().bottomLeft());
}
