#pragma once

// A vertically scrolling list with pull-to-refresh. The list can be dragged
// with the mouse as well as by touch (kinetic scrolling); pulling it down
// past its top by more than `pullDistance`, or turning the wheel further up
// at its top, shows the spinner at its top and runs the refresh, and the
// spinner stays until endRefresh().
//
// Its body (setBody) is what the list shows: usually a StreamStateView.

#include <QScrollArea>

#include <functional>

class CircularProgressIndicator;
class QVBoxLayout;

class RefreshList : public QScrollArea
{
    Q_OBJECT
public:
    explicit RefreshList(QWidget *parent = nullptr);

    static constexpr int pullDistance = 70;
    static constexpr int wheelPull = 360; // eighths of a degree past the top

    void setOnRefresh(std::function<void()> onRefresh) { m_onRefresh = std::move(onRefresh); }
    // The list takes the body; a previous body is deleted.
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }

    // As a pull would: shows the spinner and runs the refresh (unless one runs).
    void refresh();
    void endRefresh();
    bool isRefreshing() const { return m_refreshing; }
    CircularProgressIndicator *spinner() const { return m_spinner; }

protected:
    bool viewportEvent(QEvent *event) override;

private:
    QWidget *m_content;
    QVBoxLayout *m_layout;
    QWidget *m_spinnerRow;
    CircularProgressIndicator *m_spinner;
    QWidget *m_body = nullptr;
    std::function<void()> m_onRefresh;
    bool m_refreshing = false;
    bool m_pulledFar = false;
    int m_wheelAtTop = 0;
};
