#pragma once

// A drop-down button (170 x 40 as the screens use it) whose list opens in a
// layer over the window, 5 below the button and as wide as it. The list
// unrolls in 200 ms while the arrow turns half a turn; it is at most
// (window height - list top - 15) high and scrolls beyond that. Choosing an
// entry shows it on the button, runs onSelected(value, index) and rolls the
// list up; a click anywhere else rolls it up without changing the choice.
// The button shows the hint until an entry is chosen; the choice is never
// reset and cannot be set from outside.
//
// By keyboard: Space, Return or Enter on the button opens the list, which
// then has the keyboard (DropdownOverlay: the arrows, Home and End move,
// Return, Enter or Space choose, Escape closes); closing it gives the
// keyboard back to the button. The open list follows the button when the
// page moves it and closes when the button leaves the screen.

#include "widgets/DropdownButtonStyle.h"
#include "widgets/DropdownIcon.h"
#include "widgets/DropdownItem.h"
#include "widgets/DropdownStyle.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class DropdownOverlay;
class QHBoxLayout;
class QPropertyAnimation;

class CustomDropdown : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)
public:
    using OnSelected = std::function<void(const QVariant &value, int index)>;

    CustomDropdown(const QString &hint, OnSelected onSelected, QList<DropdownItem> items,
                   DropdownStyle listStyle = {}, DropdownButtonStyle buttonStyle = {}, DropdownIcon icon = {},
                   QWidget *parent = nullptr);
    ~CustomDropdown() override;

    bool isOpen() const { return m_open; }
    int selectedIndex() const { return m_selectedIndex; }
    const QList<DropdownItem> &items() const { return m_items; }
    // What the button shows: the chosen entry's control, or the hint label.
    QWidget *buttonContent() const { return m_content; }
    // The open list (null while closed).
    DropdownOverlay *overlay() const { return m_overlay; }
    // The arrow's turn in degrees (0 closed, 180 open).
    qreal arrowRotation() const { return 180.0 * m_progress; }

    // Opens the list, or rolls it up when it is open or `close` is set.
    void toggleDropdown(bool close = false);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void choose(int index);
    void showContent(QWidget *content);
    void finishClose();
    QRectF bodyRect() const;

    QString m_hint;
    OnSelected m_onSelected;
    QList<DropdownItem> m_items;
    DropdownStyle m_listStyle;
    DropdownButtonStyle m_buttonStyle;
    DropdownIcon m_icon;

    QHBoxLayout *m_row;
    QWidget *m_content = nullptr;
    QWidget *m_iconSlot;
    QPointer<DropdownOverlay> m_overlay;
    QPropertyAnimation *m_animation;
    bool m_open = false;
    bool m_closing = false;
    bool m_pressed = false;
    int m_selectedIndex = -1;
    qreal m_progress = 0;
};
