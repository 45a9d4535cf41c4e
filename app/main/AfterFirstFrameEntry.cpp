// What the part after the first frame gives the first frame's part
// (main/AfterFirstFrame.h).

#include "main/AfterFirstFrame.h"

#include "global/LocalStorageService.h"
#include "main/SessionEndHandler.h"
#include "pages/SplashScreenState.h"
#include "pages/login/LoginPage.h"
#include "platform/SecretServiceCredentialStore.h"

namespace {

class AfterFirstFrameParts final : public AfterFirstFrame
{
public:
    // The entry of everything after the first frame puts it together: the
    // storage, which knows the credential store's interface only, is given
    // the platform's store here, before the splash screen reads the session.
    AfterFirstFrameParts() { LocalStorageService::usePlatformCredentialStore(std::make_shared<SecretServiceCredentialStore>()); }

    void attach(MyApp *app) const override { new SessionEndHandler(app); }

    SplashScreenState *startSplash(QObject *parent, std::function<void(SplashRoute)> go) const override
    {
        auto *state = new SplashScreenState(parent);
        QObject::connect(state, &SplashScreenState::routeRequested, parent, std::move(go));
        state->start();
        return state;
    }

    QWidget *page(SplashRoute route) const override
    {
        switch (route) {
        case SplashRoute::LoginPage:
            return new LoginPage;
        case SplashRoute::HomePage:
            return LoginPage::makePage(SignInRoute::HomePage);
        case SplashRoute::ChatDoctorPage:
            return LoginPage::makePage(SignInRoute::ChatDoctorPage);
        }
        return nullptr;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const AfterFirstFrame *ulvo_after_first_frame()
{
    static const AfterFirstFrameParts parts;
    return &parts;
}
