/*
 * Builds the picker's content: a search field, a switch of GIFs, Stickers and Emoji, and a result
 * area showing a spinner, an error, "Nothing found" or a GiphyGrid. Each change of query or type
 * goes through reload, which stores the request as the remembered one (a new sheet starts from it)
 * and starts load. load awaits the client, keeps only the newest result through a generation
 * count, then showCollection replaces the grid and setState shows one part of the result area. The
 * scroll area's viewport is filtered, so wheel turns can first resize the bottom sheet and resizes
 * update the grid's visible area.
 */
#include "widgets/giphy/GiphySheet.h"
#include "global/DebugConsole.h"
#include "widgets/PageStyle.h"

#include "global/AliveGuard.h"
#include "networking/GiphyClient.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/BottomSheet.h"
#include "widgets/CircularProgressIndicator.h"
#include "widgets/WidgetStyle.h"
#include "widgets/giphy/GiphyGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace giphy {

namespace {

std::optional<GiphyRequest> &lastRequestSlot()
{
    // Kept for the whole program, so the request of a closed sheet is where the next sheet starts.
    static std::optional<GiphyRequest> last;
    return last;
}

QColor greyText()
{
    return QColor(0x75, 0x75, 0x75);
}

// Small line icons of the search field and the error text.
QIcon lineIcon(const char *kind, const QColor &colour, int size = 20)
{
    // Drawn at twice the size with a device pixel ratio of 2, so the shapes below use logical
    // units and stay sharp on high-density screens.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap));
    const qreal s = size;
    if (qstrcmp(kind, "search") == 0) {
        painter.drawEllipse(QRectF(s * 0.18, s * 0.18, s * 0.48, s * 0.48));
        painter.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.84, s * 0.84));
    } else if (qstrcmp(kind, "clear") == 0) {
        painter.drawLine(QPointF(s * 0.28, s * 0.28), QPointF(s * 0.72, s * 0.72));
        painter.drawLine(QPointF(s * 0.72, s * 0.28), QPointF(s * 0.28, s * 0.72));
    } else { // error
        painter.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        painter.drawLine(QPointF(s * 0.5, s * 0.28), QPointF(s * 0.5, s * 0.56));
        painter.drawPoint(QPointF(s * 0.5, s * 0.7));
    }
    return QIcon(pixmap);
}

QPushButton *toggleButton(const QString &text, QWidget *parent)
{
    // Read as a page tab: given before the button is named.
    auto *button = new QPushButton(parent);
    // The role is set first so that the name given by setText is read with the tab role.
    AccessibleWidgets::setRole(button, QAccessible::PageTab);
    button->setText(text);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(WidgetStyle::inter(14, QFont::Medium));
    button->setMinimumSize(96, 34);
    return button;
}

} // namespace

GiphySheet::GiphySheet(std::shared_ptr<GiphyClient> client, GiphyRequest request, QWidget *parent)
    : QWidget(parent)
    , m_client(std::move(client))
    , m_current(lastRequestSlot().value_or(request))
    , m_scroll(new QScrollArea(this))
    , m_searchLabel(new QLabel(QStringLiteral("GIPHY search")))
    , m_search(new QLineEdit)
    , m_gifs(nullptr)
    , m_stickers(nullptr)
    , m_emoji(nullptr)
    , m_result(nullptr)
    , m_spinner(new CircularProgressIndicator(WidgetStyle::primary(), 3))
    , m_errorLabel(new QLabel)
    , m_nothingFound(new QLabel(QStringLiteral("Nothing found")))
    , m_gridHolder(new QWidget)
{
    setObjectName(QStringLiteral("giphySheet"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setAccessibleName(QStringLiteral("GIFs"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }") + PageStyle::scrollBarStyle());
    outer->addWidget(m_scroll);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("giphySheetContent"));
    content->setStyleSheet(QStringLiteral("#giphySheetContent { background: white; }"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 0, 12, 12);
    column->setSpacing(10);

    // The search field: its label above, the hint inside, a search mark in
    // front and a clear button behind.
    m_searchLabel->setFont(WidgetStyle::inter(12, QFont::Medium));
    m_searchLabel->setStyleSheet(QStringLiteral("color: #444C85;"));
    column->addWidget(m_searchLabel);
    m_search->setPlaceholderText(QStringLiteral("Your search"));
    m_search->setFont(WidgetStyle::fieldFont());
    m_search->setMinimumHeight(40);
    m_search->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid #C9CBD6; border-radius: 8px; padding: 0 6px; background: white; }"
        "QLineEdit:focus { border: 2px solid #444C85; }"
        "QLineEdit:disabled { background: #F2F3F5; color: #9E9E9E; }"));
    // Both icons are line-edit actions; only the clear one has a handler here.
    QAction *find = m_search->addAction(lineIcon("search", greyText()), QLineEdit::LeadingPosition);
    QAction *clear = m_search->addAction(lineIcon("clear", greyText()), QLineEdit::TrailingPosition);
    clear->setToolTip(QStringLiteral("Clear"));
    // The field's icons are buttons of their own: named for screen readers.
    for (auto [action, name] : {std::pair{find, QStringLiteral("Search")}, std::pair{clear, QStringLiteral("Clear search")}}) {
        action->setText(name);
        // The action's associated objects include the line edit itself, which keeps its own name;
        // only the icon buttons get the action's name.
        for (QObject *shown : action->associatedObjects())
            if (auto *button = qobject_cast<QWidget *>(shown); button && button != m_search)
                button->setAccessibleName(name);
    }
    connect(clear, &QAction::triggered, this, [this] {
        // Clearing drops the query but keeps the type.
        m_search->clear();
        reload(m_current.withSearchQuery(std::nullopt));
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { onSearchSubmitted(m_search->text()); });
    column->addWidget(m_search);

    // The type switcher, centred.
    auto *switcher = new QWidget;
    auto *switchRow = new QHBoxLayout(switcher);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->setSpacing(0);
    m_gifs = toggleButton(QStringLiteral("GIFs"), switcher);
    m_stickers = toggleButton(QStringLiteral("Stickers"), switcher);
    m_emoji = toggleButton(QStringLiteral("Emoji"), switcher);
    const QString toggleStyle = QStringLiteral(
        "QPushButton { border: 1px solid #444C85; background: white; color: #444C85; padding: 0 14px; }"
        "QPushButton:checked { background: #444C85; color: white; }"
        "QPushButton:hover:!checked { background: #ECEDF5; }");
    // Only the outer ends are rounded, and the middle button has no side borders, so the three
    // look like one bar.
    m_gifs->setStyleSheet(toggleStyle + QStringLiteral(
        "QPushButton { border-top-left-radius: 8px; border-bottom-left-radius: 8px; }"));
    m_stickers->setStyleSheet(toggleStyle + QStringLiteral("QPushButton { border-left: none; border-right: none; }"));
    m_emoji->setStyleSheet(toggleStyle + QStringLiteral(
        "QPushButton { border-top-right-radius: 8px; border-bottom-right-radius: 8px; }"));
    // Read as page tabs: one of them chosen at a time.
    AccessibleWidgets::setRole(switcher, QAccessible::PageTabList, QStringLiteral("Type"));
    // Exclusive, so checking one button in syncControls unchecks the other two.
    auto *group = new QButtonGroup(switcher);
    group->setExclusive(true);
    group->addButton(m_gifs);
    group->addButton(m_stickers);
    group->addButton(m_emoji);
    switchRow->addStretch();
    switchRow->addWidget(m_gifs);
    switchRow->addWidget(m_stickers);
    switchRow->addWidget(m_emoji);
    switchRow->addStretch();
    // A type change keeps the current query.
    auto pick = [this](GiphyType type) { reload(m_current.withType(type)); };
    connect(m_gifs, &QPushButton::clicked, this, [pick] { pick(GiphyType::gifs); });
    connect(m_stickers, &QPushButton::clicked, this, [pick] { pick(GiphyType::stickers); });
    connect(m_emoji, &QPushButton::clicked, this, [pick] { pick(GiphyType::emoji); });
    column->addWidget(switcher);

    // The result area: one of its parts shows at a time.
    auto *spinnerRow = new QWidget;
    spinnerRow->setObjectName(QStringLiteral("giphyLoading"));
    auto *spinnerLayout = new QHBoxLayout(spinnerRow);
    spinnerLayout->setContentsMargins(0, 40, 0, 40);
    m_spinner->setFixedSize(36, 36);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    column->addWidget(spinnerRow);

    auto *errorBox = new QWidget;
    errorBox->setObjectName(QStringLiteral("giphyError"));
    auto *errorLayout = new QVBoxLayout(errorBox);
    errorLayout->setContentsMargins(24, 30, 24, 30);
    auto *errorIcon = new QLabel;
    errorIcon->setPixmap(lineIcon("error", WidgetStyle::errorRed(), 36).pixmap(36, 36));
    errorLayout->addWidget(errorIcon, 0, Qt::AlignHCenter);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setFont(WidgetStyle::bodyFont());
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorLayout->addWidget(m_errorLabel);
    column->addWidget(errorBox);

    m_nothingFound->setAlignment(Qt::AlignCenter);
    m_nothingFound->setFont(WidgetStyle::inter(16));
    m_nothingFound->setContentsMargins(0, 40, 0, 40);
    column->addWidget(m_nothingFound);

    auto *gridLayout = new QVBoxLayout(m_gridHolder);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    column->addWidget(m_gridHolder);
    column->addStretch(1);

    m_scroll->setWidget(content);
    // The viewport is watched for wheel turns and resizes; see eventFilter.
    m_scroll->viewport()->installEventFilter(this);
    // Every scroll tells the grid which part of it is seen.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &GiphySheet::updateVisibleArea);

    // The field shows the query of the request the sheet starts from.
    m_search->setText(m_current.searchQuery().value_or(QString()));
    reload(m_current);
}

GiphySheet::~GiphySheet()
{
    // The filter is removed before the members are torn down.
    m_scroll->viewport()->removeEventFilter(this);
}

std::optional<GiphyRequest> GiphySheet::lastRequest()
{
    return lastRequestSlot();
}

void GiphySheet::resetLastRequest()
{
    lastRequestSlot().reset();
}

QPushButton *GiphySheet::typeButton(GiphyType type) const
{
    switch (type) {
    case GiphyType::gifs:
        return m_gifs;
    case GiphyType::stickers:
        return m_stickers;
    case GiphyType::emoji:
        return m_emoji;
    }
    return nullptr;
}

QString GiphySheet::errorText() const
{
    // Empty unless the last load failed, even though the label keeps its old text.
    return m_state == State::Failed ? m_errorLabel->text() : QString();
}

void GiphySheet::reload(const GiphyRequest &request)
{
    m_current = request;
    // Remembered before loading, so a request whose load fails is still where the next sheet
    // starts.
    lastRequestSlot() = request;
    syncControls();
    load(request);
}

void GiphySheet::onSearchSubmitted(const QString &text)
{
    // A text of blanks is searched for as it is.
    reload(m_current.withSearchQuery(text.isEmpty() ? std::nullopt : std::optional<QString>(text)));
}

void GiphySheet::syncControls()
{
    // typeButton gives null only for a type outside the three, so the request's type must be one
    // of them.
    typeButton(m_current.type())->setChecked(true);
    // Search is off for emoji.
    m_search->setEnabled(m_current.type() != GiphyType::emoji);
}

QCoro::Task<> GiphySheet::load(GiphyRequest request)
{
    // Each load takes a new number; a load whose number is no longer the newest drops its result.
    const int generation = ++m_generation;
    // Checked after the await: the widget may be gone by the time the client answers.
    AliveGuard alive(this);
    // A local copy of the shared pointer keeps the client alive across the await.
    std::shared_ptr<GiphyClient> client = m_client;
    setState(State::Loading);
    std::shared_ptr<GiphyCollection> collection;
    QString error;
    try {
        collection = co_await client->load(request);
    } catch (const GiphyError &failure) {
        error = failure.text();
    }
    // Only the newest load decides what the result area shows.
    if (!alive || generation != m_generation)
        co_return;
    if (!collection) {
        qCDebug(lcDebugConsole).noquote() << "Unable to download source: " + error + " ";
        m_errorLabel->setText(errorPrefix() + error);
        setState(State::Failed);
        co_return;
    }
    showCollection(std::move(collection));
}

void GiphySheet::showCollection(std::shared_ptr<GiphyCollection> collection)
{
    // The old grid goes before anything else, so an empty or new result never shows old cells.
    delete m_grid;
    m_grid = nullptr;
    m_collection = std::move(collection);
    // Empty when the total is known to be 0, or when it is unknown and nothing has loaded.
    if (m_collection->totalCount().value_or(-1) == 0
        || (!m_collection->totalCount() && m_collection->loadedCount() == 0)) {
        setState(State::Empty);
        return;
    }
    // A click in the grid is passed on as this sheet's selected signal; the grid keeps at least 2
    // columns.
    m_grid = new GiphyGrid(m_collection, [this](const GiphyObject &item) { emit selected(item); }, 2, m_gridHolder);
    // The grid is named after the type button's text, for screen readers.
    m_grid->setAccessibleName(typeButton(m_collection->request().type())->text());
    m_gridHolder->layout()->addWidget(m_grid);
    // A grid made after the sheet joins the end of the window's Tab order:
    // it follows the type switch.
    QWidget::setTabOrder(m_emoji, m_grid);
    setState(State::Results);
    // A new result starts at the top.
    m_scroll->verticalScrollBar()->setValue(0);
    updateVisibleArea();
}

void GiphySheet::setState(State state)
{
    // The visibility is set on every call, so the first call in the constructor sets it even when
    // the state does not change.
    m_spinner->parentWidget()->setVisible(state == State::Loading);
    m_errorLabel->parentWidget()->setVisible(state == State::Failed);
    m_nothingFound->setVisible(state == State::Empty);
    m_gridHolder->setVisible(state == State::Results);
    // stateChanged is sent only on a real change.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void GiphySheet::updateVisibleArea()
{
    if (!m_grid)
        return;
    // The viewport's top-left in the grid's coordinates: scrolled to 500 with the grid at y 150 of
    // the content, the origin is y 350.
    const QPoint origin = m_grid->mapFrom(m_scroll->viewport(), QPoint(0, 0));
    m_grid->setVisibleArea(QRect(origin, m_scroll->viewport()->size()));
}

bool GiphySheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Wheel && m_sheet) {
            // Turning the wheel down first pulls the sheet up to its full
            // height; up at the top lets it back down.
            auto *wheel = static_cast<QWheelEvent *>(event);
            // Half the wheel's angle in pixels: one notch of 120 gives 60, negative when turned
            // down.
            const int pixels = wheel->angleDelta().y() / 2;
            QScrollBar *bar = m_scroll->verticalScrollBar();
            // A turn down, or a turn up while already at the top, goes to the sheet first; the
            // event is eaten unless expandBy returns the full amount asked, in which case the
            // scroll area scrolls as usual.
            if (pixels < 0 || bar->value() == bar->minimum()) {
                if (m_sheet->expandBy(-pixels) != -pixels)
                    return true;
            }
        } else if (event->type() == QEvent::Resize) {
            // A new size lays the grid out again; the results stay.
            QMetaObject::invokeMethod(this, &GiphySheet::updateVisibleArea, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace giphy
