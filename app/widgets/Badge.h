#pragma once

// A child (an icon, as a rule) with a badge on its top-right corner: a short
// text in white on a red circle, widened to a pill for longer texts. When the
// badge appears it slides in with an elastic curve over 500 ms; changing the
// text of a shown badge does not animate.
//
// The widget leaves room around its child for the badge's overhang.

#include <QColor>
#include <QString>
#include <QWidget>

class QVariantAnimation;

class Badge : public QWidget
{
    Q_OBJECT
public:
    static constexpr int slideMs = 500;
    static constexpr int overhang = 8; // how far the badge reaches past the child's corner

    // The badge owns the child.
    explicit Badge(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setShowBadge(bool show);
    bool showsBadge() const { return m_show; }
    // Whether the slide-in is running.
    bool isSliding() const;

    void setBadgeColor(const QColor &color);
    QColor badgeColor() const { return m_color; }

    // Where the badge stands once it has slid in, in this widget's coordinates.
    QRect badgeRect() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBubble();

    QWidget *m_child;
    QWidget *m_bubble;
    QVariantAnimation *m_slide;
    QString m_text;
    QColor m_color{QColor::fromRgba(0xFFF44336)};
    bool m_show = false;
};
