#include "main/MyApp.h"

#include "global/AppModel.h"
#include "main/AfterFirstFrame.h"
#include "main/ToastOverlay.h"
#include "pages/SplashScreen.h"
#include "widgets/Navigator.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
QPointer<MyApp> &running()
{
    static QPointer<MyApp> app;
    return app;
}

// The root view's scroll area. The window sets its size; its hint is only
// what it holds. Qt's own hint also bounds itself by some lines of the font,
// which made the first frame load a font engine for text it never drew.
class RootScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        QSize hint(frame, frame);
        if (const QWidget *content = widget())
            hint += widgetResizable() ? content->sizeHint() : content->size();
        return hint;
    }
};

// The default light theme with the blue primary swatch.
QPalette lightPalette(QPalette palette)
{
    const QColor primary(0x21, 0x96, 0xF3);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    palette.setColor(QPalette::WindowText, QColor(0x21, 0x21, 0x21));
    palette.setColor(QPalette::Text, QColor(0x21, 0x21, 0x21));
    palette.setColor(QPalette::Button, QColor(0xF5, 0xF5, 0xF5));
    palette.setColor(QPalette::ButtonText, QColor(0x21, 0x21, 0x21));
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, primary);
    return palette;
}
} // namespace

MyApp::MyApp(QWidget *parent)
    : QWidget(parent)
    , m_scroll(new RootScrollArea(this))
    , m_pageStack(new QStackedWidget)
    , m_navigator(new Navigator(m_pageStack, this))
    , m_toast(new ToastOverlay(this))
{
    running() = this;
    setObjectName(QStringLiteral("MyApp"));
    setWindowTitle(title());
    setPalette(lightPalette(palette()));
    setAutoFillBackground(true);

    m_scroll->setObjectName(QStringLiteral("rootScroll"));
    m_scroll->setFocusPolicy(Qt::NoFocus); // the keyboard goes to the pages' controls
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_pageStack);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // A page whose needs change (its layout asks again) is measured again.
    m_pageStack->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showFocus(now); });
    connect(m_navigator, &Navigator::topRouteChanged, this, &MyApp::fitPageStack);

    // Toasts stay above every page and dialog the navigator shows.
    connect(m_navigator, &Navigator::topRouteChanged, m_toast, &ToastOverlay::routeShown);
    Navigator::setRoot(m_navigator);
    // A session that the back end no longer takes leads back to sign-in
    // (where the part after the first frame is not there yet, it attaches
    // itself when it comes).
    if (const AfterFirstFrame *later = AfterFirstFrame::loaded())
        later->attach(this);
    auto *splash = new SplashScreen;
    setFitsAnyWindow(splash);
    m_navigator->push(splash);
}

MyApp::~MyApp()
{
    // QWidget's destructor hides the view, which moves the focus: the focus
    // mark must not be shown on a view that is already half gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The toast may have moved over the whole window.
    if (m_toast && m_toast->parentWidget() != this)
        delete m_toast.data();
    if (Navigator::root() == m_navigator)
        Navigator::setRoot(nullptr);
}

QSize MyApp::fittedWindowSize(QSize available)
{
    return available.isValid() ? windowSize().boundedTo(available) : windowSize();
}

void MyApp::setDesignedWindowSize(QSize size)
{
    m_designedWindowSize = size;
    fitPageStack();
}

bool MyApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pageStack && event->type() == QEvent::LayoutRequest)
        fitPageStack();
    return QWidget::eventFilter(watched, event);
}

void MyApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPageStack();
}

void MyApp::setFitsAnyWindow(QWidget *page)
{
    page->setProperty("fitsAnyWindow", true);
}

bool MyApp::fitsAnyWindow(const QWidget *page)
{
    return page && page->property("fitsAnyWindow").toBool();
}

void MyApp::fitPageStack()
{
    QWidget *page = m_navigator->topPage();
    if (!m_designedWindowSize.isValid() || !page || fitsAnyWindow(page)) {
        m_pageStack->setMinimumSize(0, 0);
        return;
    }
    // The page gets the room its layout needs, and never more than it has in
    // the designed window (what the window holds besides the root view, its
    // title bar and border, stays): where the root view is at least that
    // large the page fills it, and it scrolls only in the direction and by
    // the amount it cannot shrink.
    const QSize chrome = window()->size() - size();
    const QSize designed = (m_designedWindowSize - chrome).expandedTo(QSize(0, 0));
    const QSize needs = page->minimumSizeHint().expandedTo(page->minimumSize()).expandedTo(QSize(0, 0));
    m_pageStack->setMinimumSize(needs.boundedTo(designed));
}

void MyApp::showFocus(QWidget *focus)
{
    if (!focus || !m_pageStack->isAncestorOf(focus))
        return;
    // Every scrolling area from the control outwards shows it.
    for (QWidget *w = focus->parentWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w); area && area->widget() && area->widget()->isAncestorOf(focus))
            area->ensureWidgetVisible(focus, 8, 8);
    }
}

MyApp *MyApp::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *app = qobject_cast<MyApp *>(const_cast<QWidget *>(w)))
            return app;
    }
    return running();
}

MyApp *MyApp::instance()
{
    return running();
}

AppModel *MyApp::model()
{
    if (!m_model)
        m_model = new AppModel(this);
    return m_model;
}

ToastOverlay *MyApp::toast() const
{
    return m_toast.data();
}
