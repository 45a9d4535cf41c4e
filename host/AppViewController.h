#pragma once

// The view controller that runs App: it loads App's library, gives the main
// window its content view and, once the event loop turns, calls App's entry
// point — by then the window has registered the platform services. It tells
// when App's root view has drawn its first frame; while the window is still
// hidden that frame is drawn off screen.

#include "platform/api/AppView.h"

#include <QPointer>
#include <QWidget>
#include <QString>

class AppViewController : public AppView
{
    Q_OBJECT
public:
    // The library defaults to libApp.so with the program's own libraries
    // (OwnLibrary).
    explicit AppViewController(QString appLibraryPath = {}, QObject *parent = nullptr);
    ~AppViewController() override;

    static QString defaultAppLibraryPath();

    // The content view for the window.
    QWidget *view() const { return m_view; }
    bool isAppLoaded() const { return m_entry != nullptr; }
    // Which file could not be loaded and the loader's reason.
    QString loadError() const { return m_loadError; }
    bool hasAppStarted() const { return m_started; }

    PluginRegistry &registry() override;
    QWidget *hostWindow() const override;
    void setRootView(QWidget *rootView) override;
    QWidget *rootView() const override { return m_rootView; }
    bool hasDrawnFirstFrame() const override { return m_firstFrameDrawn; }

signals:
    // Right before App's entry point runs.
    void appStarting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Entry = void (*)(AppView *);
    void startApp();
    void drawFirstFrame();

    Entry m_entry = nullptr;
    QString m_loadError;
    bool m_started = false;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_rootView;
    bool m_firstFrameDrawn = false;
};
