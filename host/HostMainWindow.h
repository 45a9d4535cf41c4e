#pragma once

// The main window: frameless, with the program's own title bar and a 1-pixel
// border. Waking it creates the view controller (which loads App), makes the
// controller's view its content, keeps its own frame, registers the platform
// services and then finishes the window-frame wake-up.

#include "platform/linux/FrameWindow.h"

#include <QRect>

class AppViewController;
class TitleBar;

class HostMainWindow : public FrameWindow
{
    Q_OBJECT
public:
    // The frame the window is built with, until App sizes it.
    static constexpr QRect InitialFrame{100, 100, 800, 600};

    explicit HostMainWindow(QString appLibraryPath = {}, QWidget *parent = nullptr);
    ~HostMainWindow() override;

    FrameOptions frameConfig() const override;
    void awake() override;

    AppViewController *viewController() const { return m_viewController; }
    TitleBar *titleBar() const { return m_titleBar; }
    QWidget *content() const { return m_content; }

signals:
    // After the platform services have been registered, before the base wake-up.
    void pluginsRegistered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setContent(QWidget *content);
    void updateBorder();

    QString m_appLibraryPath;
    AppViewController *m_viewController = nullptr;
    TitleBar *m_titleBar;
    QWidget *m_content = nullptr;
};
