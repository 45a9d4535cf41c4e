#include "pages/readingdesktop/live/LivePage.h"

#include "global/AppModel.h"
#include "main/MyApp.h"
#include "pages/SetIndex.h"
#include "pages/readingdesktop/live/DrawerPanel.h"
#include "pages/readingdesktop/live/LivePageDetailed.h"
#include "pages/readingdesktop/live/LivePageSimplified.h"
#include "pages/readingdesktop/live/LivePageState.h"
#include "pages/readingdesktop/live/LivePageSwitch.h"
#include "pages/readingdesktop/live/LivePageWeatherButton.h"
#include "pages/readingdesktop/live/SuggestionOverlay.h"
#include "pages/readingdesktop/live/WeatherDrawer.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AlertDialogs.h"
#include "widgets/Navigator.h"
#include "widgets/PageStyle.h"
#include "widgets/TabOrder.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kEdgeGrip = 16;      // a drag that starts this close to the right edge opens the drawer
constexpr int kEdgeDragDistance = 24;
constexpr int kLiveMargin = 28;

AppModel *applicationModel()
{
    MyApp *app = MyApp::instance();
    return app ? app->model() : nullptr;
}

// A click beside the open drawer closes it; the page stays undimmed, and
// the wheel still scrolls the body under it.
class DrawerBarrier : public QWidget
{
public:
    DrawerBarrier(std::function<void()> onTap, QScrollArea *body, QWidget *parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
        , m_body(body)
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        m_onTap();
    }
    void wheelEvent(QWheelEvent *event) override { QCoreApplication::sendEvent(m_body->viewport(), event); }

private:
    std::function<void()> m_onTap;
    QScrollArea *m_body;
};

} // namespace

LivePage::LivePage(QWidget *parent)
    : LivePage(*[] {
          AppModel *model = applicationModel();
          return model ? model : new AppModel; // a page on its own (tools) draws a model of its own
      }(),
               parent)
{
    if (!applicationModel())
        m_ownModel = m_model;
}

LivePage::LivePage(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(&model)
{
    setObjectName(QStringLiteral("LivePage"));
    // Creating the page's state makes sure the page's registration point exists.
    setIndex();
    m_state = new LivePageState(model, this);
    build();

    connect(m_state, &LivePageState::changed, this, &LivePage::scheduleRedraw);
    connect(m_model, &AppModel::changed, this, &LivePage::scheduleRedraw);
    connect(m_state, &LivePageState::endDrawerToggleRequested, this, [this] {
        if (m_drawerOpen)
            closeDrawer();
        else
            openDrawer();
    });
    connect(m_state, &LivePageState::alertRequested, this, [this](const QString &message) {
        showAlertDialog(this, message, [] { Navigator::popRoot(QStringLiteral("dialog")); });
    });

    // The Detailed layout's time line follows the clock between redraws.
    auto *clock = new QTimer(this);
    clock->setInterval(15'000);
    connect(clock, &QTimer::timeout, this, [this] {
        if (m_state->showDetailed())
            scheduleRedraw();
    });
    clock->start();

    redraw();
    m_state->start();
}

QWidget *LivePage::drawerPanel() const
{
    return m_drawerPanel;
}

LivePage::~LivePage()
{
    m_state->dispose();
    // The page filters the body's viewport: it stops before the body goes,
    // or the filter would run on a half-destroyed scroll area.
    m_body->viewport()->removeEventFilter(this);
    m_body->widget()->removeEventFilter(this);
    // The widgets that draw the state go before it.
    m_drawerAnimation->stop();
    delete m_drawerPanel;
    delete m_barrier;
    delete m_body;
    delete m_state;
    delete m_ownModel;
}

SetIndex &LivePage::setIndex()
{
    return SetIndex::livePage();
}

void LivePage::build()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("livePageBody"));
    AccessibleWidgets::setRole(m_body, QAccessible::Pane, QStringLiteral("Live"));
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setWidgetResizable(true);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageStyle::applyScrollBars(m_body);

    auto *content = new QWidget(m_body);
    content->setObjectName(QStringLiteral("livePageContent"));
    content->setAutoFillBackground(true);
    content->setPalette(palette);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kLiveMargin, 16, kLiveMargin, 0);
    column->setSpacing(0);
    m_column = column;

    // The weather button, right-aligned.
    m_weatherButton = new LivePageWeatherButton(*m_state, content);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(m_weatherButton);
    column->addLayout(top);
    column->addSpacing(8);

    // The title row with the layout switch.
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto *titleLabel = new QLabel(QStringLiteral("Live"), content);
    titleLabel->setObjectName(QStringLiteral("liveTitle"));
    titleLabel->setFont(WidgetStyle::inter(28, QFont::Bold));
    titleLabel->setStyleSheet(QStringLiteral("color: #1E2033;"));
    titleRow->addWidget(titleLabel);
    titleRow->addStretch(1);
    const auto switchText = [content](const QString &text) {
        auto *label = new QLabel(text, content);
        label->setFont(WidgetStyle::inter(15, QFont::Medium));
        label->setStyleSheet(QStringLiteral("color: #444C85;"));
        return label;
    };
    titleRow->addWidget(switchText(QStringLiteral("Simplified")));
    m_switch = new LivePageSwitch(content);
    titleRow->addWidget(m_switch);
    titleRow->addWidget(switchText(QStringLiteral("Detailed")));
    column->addLayout(titleRow);
    column->addSpacing(20);

    m_simplified = new LivePageSimplified(*m_state, *m_model, content);
    column->addWidget(m_simplified);
    // The Detailed layout comes after it (buildDetailed()).
    column->addStretch(1);
    m_body->setWidget(content);
    // The page is as narrow as its content can be (the body scrolls only
    // up and down): a change of what the content needs is passed on.
    content->installEventFilter(this);

    // Drag to scroll, besides the wheel.
    QScroller::grabGesture(m_body->viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties properties = QScroller::scroller(m_body->viewport())->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    QScroller::scroller(m_body->viewport())->setScrollerProperties(properties);
    // Installed after the scroller, so that it sees a drag from the right edge first.
    m_body->viewport()->installEventFilter(this);

    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) { m_state->setDetailedSelected(on); });

    m_barrier = new DrawerBarrier([this] { closeDrawer(); }, m_body, this);
    m_barrier->setObjectName(QStringLiteral("drawerBarrier"));
    m_barrier->hide();

    m_drawerPanel = new DrawerPanel(this);
    m_drawerPanel->setObjectName(QStringLiteral("drawerPanel"));
    auto *panelLayout = new QVBoxLayout(m_drawerPanel);
    panelLayout->setContentsMargins(DrawerPanel::ShadowWidth, 0, 0, 0);
    m_drawerPanel->hide(); // its content comes with the first opening (buildDrawer())

    m_drawerAnimation = new QPropertyAnimation(m_drawerPanel, "pos", this);
    m_drawerAnimation->setDuration(drawerAnimationMs);
    m_drawerAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_drawerAnimation, &QPropertyAnimation::finished, this, [this] {
        if (m_drawerOpen)
            return;
        m_drawerPanel->hide();
        m_drawerPanel->setPicture({}, {});
    });
}

void LivePage::buildDetailed()
{
    if (m_detailed)
        return;
    QWidget *content = m_simplified->parentWidget();
    m_detailed = new LivePageDetailed(*m_state, *m_model, content);
    m_detailed->hide();
    m_column->insertWidget(m_column->indexOf(m_simplified) + 1, m_detailed);
}

void LivePage::buildDrawer()
{
    if (m_drawer)
        return;
    m_drawer = new WeatherDrawer(*m_state, m_drawerPanel);
    m_drawerPanel->layout()->addWidget(m_drawer);
}

void LivePage::scheduleRedraw()
{
    m_redraw.schedule();
}

void LivePage::redraw()
{
    if (m_switch->isChecked() != m_state->detailedSelected()) {
        const QSignalBlocker blocker(m_switch);
        m_switch->setChecked(m_state->detailedSelected());
    }
    m_weatherButton->refresh();
    if (m_state->showDetailed())
        buildDetailed();
    m_simplified->setVisible(m_state->showSimplified());
    if (m_detailed)
        m_detailed->setVisible(m_state->showDetailed());
    if (m_state->showSimplified())
        m_simplified->refresh();
    if (m_state->showDetailed())
        m_detailed->refresh();
}

void LivePage::openDrawer()
{
    setDrawerOpen(true);
}

void LivePage::closeDrawer()
{
    setDrawerOpen(false);
}

void LivePage::setDrawerOpen(bool open)
{
    if (open == m_drawerOpen)
        return;
    if (open)
        buildDrawer();
    m_drawerOpen = open;
    // The keyboard goes into the drawer that opens, and back to the weather
    // button from the drawer that closes (before its controls are hidden:
    // Qt would hand the keyboard to whatever comes next).
    QWidget *focus = QApplication::focusWidget();
    if (!open && focus && (m_drawerPanel->isAncestorOf(focus) || isDrawerOverlay(focus)))
        m_weatherButton->setFocus(Qt::OtherFocusReason);
    placeDrawer(true);
    if (open && (!focus || isAncestorOf(focus))) {
        const QList<QWidget *> stops = drawerStops();
        if (!stops.isEmpty())
            stops.front()->setFocus(Qt::OtherFocusReason);
    }
    // The drawer-change handler of the state.
    m_state->setEndDrawerOpen(open);
}

bool LivePage::isDrawerOverlay(const QWidget *widget) const
{
    const QWidget *overlay = m_drawer ? m_drawer->suggestionOverlay() : nullptr;
    return overlay && (overlay == widget || overlay->isAncestorOf(widget));
}

QList<QWidget *> LivePage::drawerStops() const
{
    // The drawer's controls in the order of Tab, with the place suggestions
    // (which float over the window) right after the search field.
    QList<QWidget *> stops;
    if (!m_drawer)
        return stops;
    QList<QWidget *> suggestions;
    QWidget *overlay = m_drawer->suggestionOverlay();
    for (QWidget *widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (!isTabStop(widget) || !widget->isVisibleTo(window()))
            continue;
        if (m_drawerPanel->isAncestorOf(widget))
            stops << widget;
        else if (overlay && overlay->isVisible() && overlay->isAncestorOf(widget))
            suggestions << widget;
    }
    const qsizetype search = stops.indexOf(m_drawer->searchField());
    for (qsizetype i = 0; i < suggestions.size(); ++i)
        stops.insert(search + 1 + i, suggestions.at(i));
    return stops;
}

bool LivePage::focusNextPrevChild(bool next)
{
    if (!m_drawerOpen)
        return QWidget::focusNextPrevChild(next);
    // While the drawer is open, Tab and Backtab go round its controls.
    const QList<QWidget *> stops = drawerStops();
    if (stops.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    qsizetype to = next ? 0 : stops.size() - 1;
    if (at >= 0)
        to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void LivePage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_drawerOpen) {
        event->accept();
        closeDrawer();
        // A key moved the keyboard: the button shows its mark.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        m_weatherButton->setFocus(Qt::ShortcutFocusReason);
        m_weatherButton->update();
        return;
    }
    QWidget::keyPressEvent(event);
}

int LivePage::openDrawerWidth() const
{
    return drawerWidth;
}

void LivePage::placeDrawer(bool animate)
{
    const int openWidth = openDrawerWidth();
    const int panelWidth = openWidth + DrawerPanel::ShadowWidth;
    const QPoint shown(width() - panelWidth, 0);
    const QPoint hidden(width(), 0);
    m_drawerPanel->resize(panelWidth, height());
    // The body stays beside the open drawer, as wide as it needs: narrower
    // than the page needs, it scrolls sideways too.
    m_body->setGeometry(0, 0, m_drawerOpen ? width() - openWidth : width(), height());
    m_body->setHorizontalScrollBarPolicy(m_drawerOpen ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_barrier->setGeometry(0, 0, width() - openWidth, height());
    m_barrier->setVisible(m_drawerOpen);
    m_drawerAnimation->stop();
    if (m_drawerOpen) {
        m_barrier->raise();
        if (m_drawer && m_drawer->isHidden()) {
            m_drawerPanel->setPicture({}, {});
            m_drawer->show();
        }
        m_drawerPanel->show();
        m_drawerPanel->raise();
    } else if (m_drawer && !m_drawer->isHidden() && m_drawerPanel->isVisible()) {
        // What slides out is a picture: the controls go at once.
        m_drawerPanel->setPicture(m_drawer->grab(), m_drawer->pos());
        m_drawer->hide();
    }
    const QPoint target = m_drawerOpen ? shown : hidden;
    if (!animate || !isVisible()) {
        m_drawerPanel->move(target);
        if (!m_drawerOpen)
            m_drawerPanel->hide();
        return;
    }
    m_drawerAnimation->setStartValue(m_drawerPanel->isVisible() ? m_drawerPanel->pos() : hidden);
    m_drawerAnimation->setEndValue(target);
    m_drawerAnimation->start();
}

void LivePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeDrawer(false);
}

QSize LivePage::minimumSizeHint() const
{
    const int bar = m_body->verticalScrollBar()->sizeHint().width();
    return {m_body->widget()->minimumSizeHint().width() + bar, 0};
}

bool LivePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body->widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // Another layout may need another room beside the open drawer.
        if (m_drawerOpen && m_drawerPanel->width() != openDrawerWidth() + DrawerPanel::ShadowWidth)
            placeDrawer(false);
    }
    if (watched != m_body->viewport() || m_drawerOpen)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint inPage = m_body->viewport()->mapTo(this, mouse->position().toPoint());
        m_edgeDragging = mouse->button() == Qt::LeftButton && inPage.x() >= width() - kEdgeGrip;
        m_edgePress = mouse->position();
        return m_edgeDragging;
    }
    case QEvent::MouseMove:
        if (m_edgeDragging) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_edgePress.x() - mouse->position().x() >= kEdgeDragDistance) {
                m_edgeDragging = false;
                openDrawer();
            }
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_edgeDragging) {
            m_edgeDragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
