#include "pages/HomePage.h"

#include "global/AliveGuard.h"
#include "global/AppModel.h"
#include "main/MyApp.h"
#include "pages/HomePageState.h"
#include "pages/PageStackDesktop.h"
#include "pages/SetIndex.h"
#include "pages/SideMenu.h"
#include "pages/UpdateList.h"
#include "pages/login/LoginPage.h"
#include "widgets/AlertDialogs.h"
#include "widgets/AssetImages.h"
#include "widgets/ChartWidget.h"
#include "widgets/FocusReturn.h"
#include "widgets/Navigator.h"
#include "widgets/TabOrder.h"
#include "widgets/TextButton.h"
#include "widgets/WidgetStyle.h"
#include "widgets/WindowOverlay.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kDrawerWidth = 304;
const QColor kTitleColour = QColor::fromRgba(0xFF1F2A56);

AppModel *homeModelFor(const QWidget *widget)
{
    if (MyApp *app = MyApp::of(widget))
        return app->model();
    // No root view (a page shown on its own): a model of the page's own.
    static AppModel *standalone = new AppModel;
    return standalone;
}

void fillHomeBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

QIcon homeMenuIcon(const QColor &colour)
{
    QPixmap pixmap(QSize(60, 60));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
    for (int y : {16, 30, 44})
        painter.drawLine(10, y, 50, y);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

UpdateList &HomePage::updateList()
{
    static UpdateList list;
    return list;
}

SetIndex &HomePage::setIndex()
{
    static SetIndex index;
    return index;
}

HomePage::HomePage(QWidget *parent)
    : QWidget(parent)
    , m_model(homeModelFor(this))
    , m_state(new HomePageState(*m_model, updateList(), setIndex(), this))
{
    setObjectName(QStringLiteral("HomePage"));
    fillHomeBackground(this, Qt::white);
    m_state->setAlertCallback([this](const QString &message, const QString &kind) {
        showAlertDialog(this, message, [] { Navigator::popRoot(QStringLiteral("dialog")); }, kind);
    });
    m_state->start();

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("homeContent"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    // The narrow layout's app bar.
    m_appBar = new QWidget(m_content);
    m_appBar->setObjectName(QStringLiteral("appBar"));
    m_appBar->setFixedHeight(56);
    fillHomeBackground(m_appBar, Qt::white);
    auto *barLayout = new QHBoxLayout(m_appBar);
    barLayout->setContentsMargins(16, 0, 10, 0);
    barLayout->setSpacing(14);
    auto *barLogo = new QLabel(m_appBar);
    barLogo->setObjectName(QStringLiteral("appBarLogo"));
    barLogo->setFixedSize(21, 28);
    const qreal ratio = devicePixelRatioF();
    QPixmap logo = AssetImages::pixmap(QStringLiteral(":/assets/images/quorvantel.png"))
                       .scaled(QSize(21, 28) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    logo.setDevicePixelRatio(ratio);
    barLogo->setPixmap(logo);
    m_appBarTitle = new QLabel(m_appBar);
    m_appBarTitle->setObjectName(QStringLiteral("appBarTitle"));
    m_appBarTitle->setFont(WidgetStyle::inter(22, QFont::Bold));
    QPalette titlePalette = m_appBarTitle->palette();
    titlePalette.setColor(QPalette::WindowText, kTitleColour);
    m_appBarTitle->setPalette(titlePalette);
    m_menuButton = new QToolButton(m_appBar);
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    m_menuButton->setIcon(homeMenuIcon(kTitleColour));
    m_menuButton->setIconSize(QSize(30, 30));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setCursor(Qt::PointingHandCursor);
    m_menuButton->setToolTip(QStringLiteral("Open navigation menu"));
    m_menuButton->setAccessibleName(QStringLiteral("Open navigation menu"));
    connect(m_menuButton, &QToolButton::clicked, this, &HomePage::openDrawer);
    barLayout->addWidget(barLogo);
    barLayout->addWidget(m_appBarTitle, 1);
    barLayout->addWidget(m_menuButton);
    contentLayout->addWidget(m_appBar);
    m_appBarDivider = new QWidget(m_content);
    m_appBarDivider->setFixedHeight(1);
    fillHomeBackground(m_appBarDivider, QColor::fromRgba(0xFFE1E7F5));
    contentLayout->addWidget(m_appBarDivider);

    // The body: the side menu with its main column beside the content area,
    // inside the window frame's white 1-pixel border.
    auto *body = new QWidget(m_content);
    body->setObjectName(QStringLiteral("homeBody"));
    fillHomeBackground(body, Qt::white);
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(1, 1, 1, 1);
    bodyLayout->setSpacing(0);
    m_sideMenu = new SideMenu(*m_model, true, body);
    m_pageStack = new PageStackDesktop(*m_model, body);
    bodyLayout->addWidget(m_sideMenu);
    bodyLayout->addWidget(m_pageStack, 1);
    contentLayout->addWidget(body, 1);

    m_offline = new QWidget(this);
    m_offline->setObjectName(QStringLiteral("offlineView"));
    fillHomeBackground(m_offline, Qt::white);

    m_logout = new TextButton(QStringLiteral("Logout"), this);
    m_logout->setObjectName(QStringLiteral("logoutButton"));
    m_logout->setFont(WidgetStyle::inter(16, QFont::Bold));
    m_logout->setTextFlags(Qt::AlignLeft | Qt::AlignVCenter);
    m_logout->setTextColor(kTitleColour);
    m_logout->adjustSize();
    connect(m_logout, &QAbstractButton::clicked, this, [this] { logout(); });
    // The keyboard goes to the menu and to Logout only when the user takes
    // it there.
    FocusReturn::keepOut(m_sideMenu);
    FocusReturn::keepOut(m_logout);

    connect(m_model, &AppModel::changed, this, &HomePage::redraw);
    connect(m_state, &HomePageState::changed, this, &HomePage::redraw);
    resize(1550, 800);
    redraw();
}

HomePage::~HomePage()
{
    // Nothing of the session outlives the screen.
    m_state->dispose();
}

bool HomePage::isOfflineViewShown() const
{
    return !m_state->isOnline();
}

SideMenu *HomePage::drawerMenu() const
{
    return m_drawer ? m_drawer->findChild<SideMenu *>() : nullptr;
}

void HomePage::redraw()
{
    const bool online = m_state->isOnline();
    const bool narrow = isNarrow();
    m_appBarTitle->setText(m_model->appbarTitle());
    m_appBar->setVisible(narrow);
    m_appBarDivider->setVisible(narrow);
    if (!narrow || !online)
        closeDrawer();
    if (m_content->isVisibleTo(this) != online) {
        m_content->setVisible(online);
        updateGeometry();
    }
    m_logout->setVisible(online);
    m_offline->setVisible(!online);
    if (online)
        m_pageStack->scheduleRedraw();
    placeOverlays();
}

void HomePage::placeOverlays()
{
    m_content->setGeometry(rect());
    m_offline->setGeometry(rect());
    if (m_drawer) {
        m_drawer->setGeometry(rect());
        m_drawer->raise();
    }
    // The text itself 40 from the left edge and 10 from the bottom edge.
    m_logout->adjustSize();
    m_logout->move(40 - TextButton::margin, height() - 10 + TextButton::margin - m_logout->height());
    m_logout->raise();
}

QSize HomePage::minimumSizeHint() const
{
    return m_content->isVisibleTo(this) ? m_content->minimumSizeHint() : QSize(0, 0);
}

bool HomePage::event(QEvent *event)
{
    // The content is placed by hand: a change of what it needs is passed on.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redraw();
}

void HomePage::openDrawer()
{
    if (m_drawer || !isNarrow() || !m_state->isOnline())
        return;
    // A dimming barrier over the screen; the panel slides in at the left.
    auto *overlay = new QWidget(this);
    overlay->setObjectName(QStringLiteral("drawer"));
    overlay->setAttribute(Qt::WA_StyledBackground);
    overlay->setStyleSheet(QStringLiteral("#drawer { background: rgba(0, 0, 0, 138); }"));
    overlay->installEventFilter(this);
    auto *panel = new QWidget(overlay);
    panel->setObjectName(QStringLiteral("drawerPanel"));
    fillHomeBackground(panel, Qt::white);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SideMenu(*m_model, false, panel));
    m_drawer = overlay;
    overlay->setGeometry(rect());
    panel->setGeometry(0, 0, qMin(kDrawerWidth, width() - 56), height());
    overlay->show();
    placeOverlays();
}

void HomePage::closeDrawer()
{
    if (!m_drawer)
        return;
    QWidget *drawer = m_drawer;
    m_drawer = nullptr;
    drawer->hide();
    drawer->deleteLater();
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == m_drawer && mouse->button() == Qt::LeftButton) {
            closeDrawer(); // a tap on the barrier
            return true;
        }
    } else if (watched == m_drawer && event->type() == QEvent::Resize && m_drawer) {
        if (auto *panel = m_drawer->findChild<QWidget *>(QStringLiteral("drawerPanel")))
            panel->setGeometry(0, 0, qMin(kDrawerWidth, width() - 56), height());
    }
    return QWidget::eventFilter(watched, event);
}

void HomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The reading pages' charts need a library that takes a while to load:
    // it loads on a worker thread once the screen is drawn (a zero timer runs
    // after the pending repaint), before a menu entry can be pressed.
    QTimer::singleShot(0, this, [] { ChartWidget::loadLibraryInBackground(); });
    // The keyboard starts in the page's content, at its first control (once
    // it is built): the sign-in page that went leaves it wherever Qt put it.
    if (m_keyboardPlaced)
        return;
    m_keyboardPlaced = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible() || WindowOverlay::modalShownOver(this))
                return; // hidden again, or a dialog has the keyboard
            if (!m_pageStack->isAncestorOf(QApplication::focusWidget()))
                FocusReturn::focusFirstControl(m_pageStack);
        },
        Qt::QueuedConnection);
}

QList<QWidget *> HomePage::focusOrder() const
{
    // Qt's focus chain in creation order, grouped: the menu is rebuilt and
    // pages come and go, so creation order alone would put them anywhere.
    QList<QWidget *> menuBar, menu, page, rest;
    const auto takesTab = [this](QWidget *w) { return w->isVisibleTo(this) && isTabStop(w); };
    QWidget *drawer = m_drawer.data();
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || !takesTab(w))
            continue;
        if (drawer && (w == drawer || drawer->isAncestorOf(w)))
            menu.append(w);
        else if (w == m_menuButton)
            menuBar.append(w);
        else if (m_sideMenu->isAncestorOf(w))
            menu.append(w);
        else if (m_pageStack->isAncestorOf(w))
            page.append(w);
        else if (w != m_logout)
            rest.append(w);
    }
    // An open drawer keeps the keyboard.
    if (drawer)
        return menu;
    // As drawn to be read: the content first, then the menu and Logout.
    QList<QWidget *> order = page + rest + menuBar + menu;
    if (takesTab(m_logout))
        order.append(m_logout);
    return order;
}

bool HomePage::focusNextPrevChild(bool next)
{
    const QList<QWidget *> order = focusOrder();
    QWidget *focus = QApplication::focusWidget();
    const qsizetype at = order.indexOf(focus);
    if (order.isEmpty() || (at < 0 && focus && isAncestorOf(focus)))
        return QWidget::focusNextPrevChild(next); // a control the order does not know
    const qsizetype count = order.size();
    const qsizetype target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : -1) + count) % count;
    order[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QCoro::Task<void> HomePage::logout()
{
    if (m_loggingOut)
        co_return;
    m_loggingOut = true;
    AliveGuard alive(this);
    const bool cleared = co_await m_state->logout();
    if (!alive)
        co_return;
    m_loggingOut = false;
    if (!cleared)
        co_return; // the store could not be cleared: the screen stays
    m_pageStack->endSession();
    if (Navigator *navigator = Navigator::root())
        navigator->replaceAll(new LoginPage);
}
