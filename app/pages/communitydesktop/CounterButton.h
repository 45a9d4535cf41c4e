#pragma once

// A counter of a post or a comment: an icon and its text ("Hug(3)") on one
// flat button, or shown only (no hand pointer) when it has no action.

#include <QAbstractButton>
#include <QPixmap>

class CounterButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int iconSize = 20;

    explicit CounterButton(bool clickable = true, QWidget *parent = nullptr);

    void setIconPath(const QString &path);
    QString iconPath() const { return m_iconPath; }
    // Only the icon takes clicks (the text beside it does not).
    void setIconOnlyClicks(bool iconOnly) { m_iconOnly = iconOnly; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_iconPath;
    QPixmap m_icon;
    bool m_clickable;
    bool m_iconOnly = false;
};
