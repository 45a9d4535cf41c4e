#pragma once

// The root view: it owns the one AppModel, the page stack with its root
// Navigator (first page: the splash screen) and the in-app toast overlay
// above every page.

#include <QPointer>
#include <QWidget>

class AppModel;
class Navigator;
class QStackedWidget;
class ToastOverlay;

class MyApp : public QWidget
{
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;

    static QString title() { return QStringLiteral("Ulvo"); }

    // The root view above the widget, else the running one (or null).
    static MyApp *of(const QWidget *widget);
    static MyApp *instance();

    // Created when first asked for; lives as long as the root view.
    AppModel *model();
    QStackedWidget *pageStack() const { return m_pageStack; }
    Navigator *navigator() const { return m_navigator; }
    ToastOverlay *toast() const;

private:
    AppModel *m_model = nullptr;
    QStackedWidget *m_pageStack;
    Navigator *m_navigator;
    QPointer<ToastOverlay> m_toast;
};
