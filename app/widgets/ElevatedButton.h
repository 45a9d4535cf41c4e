#pragma once

// A filled button with rounded corners and a soft shadow whose content is any
// child control (a label, a spinner). Without a press callback it is shown
// disabled. Enter, Return and Space press it when it has the focus; it shows
// the focus (a white ring inside the fill) while the keyboard is on it
// (AppStyle).

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <QPointer>

#include <functional>

class QLabel;

class ElevatedButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ElevatedButton(QWidget *parent = nullptr);
    // A button with a white label in the button font (Inter 14, medium).
    ElevatedButton(const QString &label, std::function<void()> onPressed, QWidget *parent = nullptr);

    // Replaces the content (the old one is deleted); the button owns it.
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    // The label when the content is a QLabel, otherwise empty.
    QString labelText() const;

    // Null disables the button.
    void setOnPressed(std::function<void()> onPressed);
    bool hasOnPressed() const { return bool(m_onPressed); }
    // Busy: drawn as disabled and ignores presses, but keeps the keyboard.
    void setBusy(bool busy);

    void setBackground(const QColor &color);
    QColor background() const { return m_background; }
    void setRadius(qreal radius);
    void setPadding(const QMargins &padding);
    // Keeps the fill colour when disabled (the alert buttons are filled in
    // every state); by default a disabled button is grey.
    void setFilledWhenDisabled(bool filled);
    // Shadow depth in logical pixels (0 for none).
    void setElevation(qreal elevation);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static QLabel *makeLabel(const QString &text, const QFont &font, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    // Enabled and not busy.
    bool isOn() const;
    void layoutChild();
    QRectF bodyRect() const;
    void resizeEvent(QResizeEvent *event) override;
    void updateLabelColour();

    QPointer<QWidget> m_child;
    std::function<void()> m_onPressed;
    QColor m_background;
    qreal m_radius = 4;
    QMargins m_padding{16, 0, 16, 0};
    qreal m_elevation = 2;
    bool m_filledWhenDisabled = false;
};
