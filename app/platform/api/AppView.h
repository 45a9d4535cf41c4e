#pragma once

// The view that the host puts into its main window and in which App runs: App
// hands it its root view, and reaches the platform services through its
// registry. The host's view controller implements it.

#include "platform/api/PluginRegistry.h"

#include <QObject>

class QWidget;

class AppView : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~AppView() override;

    virtual PluginRegistry &registry() = 0;

    // The top-level window the view lives in.
    virtual QWidget *hostWindow() const = 0;

    // Puts App's root view into the view (the view takes ownership). The
    // first frame of the root view is drawn right after, even while the
    // window is still hidden.
    virtual void setRootView(QWidget *rootView) = 0;
    virtual QWidget *rootView() const = 0;

    // Whether the root view's first frame has been drawn.
    virtual bool hasDrawnFirstFrame() const = 0;

signals:
    // Once, after the root view's first frame has been drawn.
    void firstFrameDrawn();
};
