#pragma once

// A modal sheet that rises from the bottom of the window over a dimmed
// layer: a white panel with rounded corners, centred and at most maxWidth
// wide, that opens at initialFraction of the window's height and can be
// pulled up to maxFraction (by its handle, or by the content through
// expandBy()). A tap on the dimmed layer, a tap on the panel that no control
// takes, Escape, or pulling the panel well below its opening height close it
// without a result; the content closes it with one through dismiss().
//
// When the window is the root navigator's, the sheet is one of its routes,
// so Navigator::pop() closes it as well (without a result).

#include "widgets/WindowOverlay.h"

#include <QPointer>
#include <QVariant>

class BottomSheet : public WindowOverlay
{
    Q_OBJECT
public:
    static constexpr int handleHeight = 22;

    // The sheet owns the content.
    explicit BottomSheet(QWidget *content, QWidget *parent = nullptr);
    ~BottomSheet() override;

    QWidget *content() const { return m_content; }
    QWidget *panel() const { return m_panel; }

    void setFractions(qreal initial, qreal maximum);
    qreal initialFraction() const { return m_initial; }
    qreal maxFraction() const { return m_max; }
    qreal fraction() const { return m_fraction; }
    void setMaxWidth(int width);
    void setCornerRadius(qreal radius);

    void open(QWidget *context);
    // Closes the sheet with the result (none: dismissed).
    void dismiss(const QVariant &result = {});
    bool isFinished() const { return m_finished; }

    // Pulls the panel up (positive) or lets it down (negative) by that many
    // pixels within its fractions; gives the part of `pixels` not used.
    int expandBy(int pixels);

    QRect panelGeometry() const;

signals:
    void finished(const QVariant &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void layoutPanel();
    void finish(const QVariant &result);

    QWidget *m_panel;
    QWidget *m_handle;
    QWidget *m_content;
    qreal m_initial = 0.75;
    qreal m_max = 0.9;
    qreal m_fraction = 0.75;
    int m_maxWidth = 760;
    qreal m_radius = 16;
    bool m_finished = false;
    bool m_inNavigator = false;
    QVariant m_result;
    int m_dragStartY = -1;
    qreal m_dragStartFraction = 0;
};
