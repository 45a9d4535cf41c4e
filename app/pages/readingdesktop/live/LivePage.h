#pragma once

// The first page of the readings section: the wearer's current heart rate
// and SpO2 with the figures of the day, in the Simplified or the Detailed
// layout, and the weather drawer that slides in over the right edge.
//
// The page is a frame: its body scrolls vertically and holds the weather
// button (top right), the title row with the layout switch, and the chosen
// layout. The drawer (the weather drawer's content in a panel)
// opens from the weather button or a drag from the right edge, and closes
// from its connection line, the weather button, "Done" of the feeling card,
// a click beside it or Escape; the page is not dimmed meanwhile, and its
// body stays beside the open drawer (where the room is short the drawer
// and the Simplified layout's columns narrow; where that is not enough the
// body scrolls sideways).
// The keyboard goes into the drawer as it opens, Tab goes round
// the drawer's controls while it is open, and the keyboard goes back to the
// weather button as it closes. The state (LivePageState) holds the data;
// the page draws it and redraws on its changes and on every change of the
// shared AppModel.
//
// What the page does not show at first is built when it is first shown: the
// Detailed layout with its three charts when the switch first turns to it,
// the drawer's content when the drawer first opens. The state loads
// everything from the start all the same.

#include "pages/RedrawablePage.h"
#include "pages/readingdesktop/live/WeatherDrawer.h"
#include "widgets/CoalescedCall.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class DrawerPanel;
class LivePageDetailed;
class LivePageSimplified;
class LivePageState;
class LivePageSwitch;
class LivePageWeatherButton;
class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;
class SetIndex;
class WeatherDrawer;

class LivePage : public QWidget, public RedrawablePage
{
    Q_OBJECT
public:
    // The open drawer's panel; the body beside it scrolls sideways when the
    // rest of the page is narrower than it needs.
    static constexpr int drawerWidth = WeatherDrawer::panelWidth;
    static constexpr int drawerAnimationMs = 220;

    // Draws the shared AppModel of the running application.
    explicit LivePage(QWidget *parent = nullptr);
    LivePage(AppModel &model, QWidget *parent = nullptr);
    ~LivePage() override;

    static QString title() { return QStringLiteral("Live"); }
    // The live page's registration point (kept for the whole run).
    static SetIndex &setIndex();

    LivePageState &state() const { return *m_state; }
    AppModel &model() const { return *m_model; }

    // The pieces, for tests and screenshots.
    LivePageWeatherButton *weatherButton() const { return m_weatherButton; }
    LivePageSwitch *layoutSwitch() const { return m_switch; }
    LivePageSimplified *simplifiedView() const { return m_simplified; }
    // Null until the Detailed layout is first shown.
    LivePageDetailed *detailedView() const { return m_detailed; }
    QScrollArea *body() const { return m_body; }
    // As wide as the content needs (the body scrolls up and down).
    QSize minimumSizeHint() const override;
    QWidget *drawerPanel() const;
    // Null until the drawer first opens.
    WeatherDrawer *drawer() const { return m_drawer; }

    // The drawer: open as far as the frame is concerned (also while sliding).
    bool isDrawerOpen() const { return m_drawerOpen; }
    void openDrawer();
    void closeDrawer();

    // The home screen redrew: the shared display texts may have changed.
    void redrawPage() override { scheduleRedraw(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void buildDetailed();
    void buildDrawer();
    void scheduleRedraw();
    void redraw();
    void setDrawerOpen(bool open);
    void placeDrawer(bool animate);
    // How wide the drawer is at the page's width now.
    int openDrawerWidth() const;
    // The stops of Tab while the drawer is open.
    QList<QWidget *> drawerStops() const;
    bool isDrawerOverlay(const QWidget *widget) const;

    AppModel *m_model;
    AppModel *m_ownModel = nullptr;
    LivePageState *m_state;
    QScrollArea *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
    LivePageWeatherButton *m_weatherButton = nullptr;
    LivePageSwitch *m_switch = nullptr;
    LivePageSimplified *m_simplified = nullptr;
    LivePageDetailed *m_detailed = nullptr;
    QWidget *m_barrier = nullptr;
    DrawerPanel *m_drawerPanel = nullptr;
    WeatherDrawer *m_drawer = nullptr;
    QPropertyAnimation *m_drawerAnimation = nullptr;
    QPointF m_edgePress;
    bool m_edgeDragging = false;
    bool m_drawerOpen = false;
    CoalescedCall m_redraw{this, [this] { redraw(); }};
};
