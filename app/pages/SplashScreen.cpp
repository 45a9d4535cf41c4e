#include "pages/SplashScreen.h"

#include "global/AppFonts.h"
#include "main/AfterFirstFrame.h"
#include "widgets/AssetImages.h"
#include "widgets/Navigator.h"

#include <QDebug>

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
SplashScreen::PageMaker &splashPageMaker()
{
    static SplashScreen::PageMaker maker;
    return maker;
}
} // namespace

void SplashScreen::setPageMaker(PageMaker maker)
{
    splashPageMaker() = std::move(maker);
}

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setAutoFillBackground(true);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(200, 200);
    logo->setAlignment(Qt::AlignCenter);
    // The picture is made for the box; it is scaled only on a dense screen.
    const qreal ratio = devicePixelRatioF();
    QPixmap picture = AssetImages::pixmap(QStringLiteral(":/assets/images/logo.png"));
    const QSize box = logo->size() * ratio;
    if (!picture.isNull() && picture.size() != box) {
        picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
    }
    logo->setPixmap(picture);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addStretch();
}

void SplashScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Not for the picture of the first frame, drawn before the window shows;
    // queued, so that this frame reaches the screen before the part of App
    // after it is loaded and the entry is written. The faces the first frame
    // did not draw with come first: the next page is made only once the
    // state has started.
    if (isVisible()) {
        QMetaObject::invokeMethod(this, [] { AppFonts::install(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &SplashScreen::start, Qt::QueuedConnection);
    }
}

void SplashScreen::start()
{
    if (m_started)
        return;
    m_started = true;
    if (const AfterFirstFrame *later = AfterFirstFrame::load())
        m_state = later->startSplash(this, [this](SplashRoute route) { go(route); });
}

void SplashScreen::go(SplashRoute route)
{
    Navigator *navigator = Navigator::root();
    if (!navigator) {
        qWarning() << "No navigator to open the next page";
        return;
    }
    QWidget *page = nullptr;
    if (splashPageMaker())
        page = splashPageMaker()(route);
    else if (const AfterFirstFrame *later = AfterFirstFrame::load())
        page = later->page(route);
    if (!page)
        return;
    navigator->push(page);
    // The sign-in page takes the splash screen's place; the other pages go on
    // top of it.
    if (route == SplashRoute::LoginPage)
        navigator->removeRoute(this);
}
