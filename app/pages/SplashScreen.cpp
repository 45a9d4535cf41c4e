#include "pages/SplashScreen.h"

#include "global/AppFonts.h"
#include "pages/login/LoginPage.h"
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
    , m_state(new SplashScreenState(this))
{
    connect(m_state, &SplashScreenState::routeRequested, this, &SplashScreen::go);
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
    // queued, so that this frame reaches the screen before the entry is
    // written. The faces the first frame did not draw with come first: the
    // next page is made only once the state has started.
    if (isVisible()) {
        QMetaObject::invokeMethod(this, [] { AppFonts::install(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(m_state, &SplashScreenState::start, Qt::QueuedConnection);
    }
}

void SplashScreen::go(SplashRoute route)
{
    Navigator *navigator = Navigator::root();
    if (!navigator) {
        qWarning() << "No navigator to open the next page";
        return;
    }
    QWidget *page = nullptr;
    if (splashPageMaker()) {
        page = splashPageMaker()(route);
    } else {
        switch (route) {
        case SplashRoute::LoginPage:
            page = new LoginPage;
            break;
        case SplashRoute::HomePage:
            page = LoginPage::makePage(SignInRoute::HomePage);
            break;
        case SplashRoute::ChatDoctorPage:
            page = LoginPage::makePage(SignInRoute::ChatDoctorPage);
            break;
        }
    }
    if (!page)
        return;
    navigator->push(page);
    // The sign-in page takes the splash screen's place; the other pages go on
    // top of it.
    if (route == SplashRoute::LoginPage)
        navigator->removeRoute(this);
}
