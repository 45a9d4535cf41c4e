#pragma once

// Lays its items out in rows, left to right, starting a new row when the
// next item does not fit the width (chips, tags, choice boxes). Its height
// follows from its width, so a parent layout gives it as many rows as needed;
// a row is as high as its highest item, an item whose text wraps (a choice
// box of a fixed width) as high as its lines.

#include <QLayout>
#include <QList>

class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int horizontalSpacing = 12, int verticalSpacing = 8);
    ~FlowLayout() override;

    int horizontalSpacing() const { return m_horizontal; }
    int verticalSpacing() const { return m_vertical; }

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // Removes and deletes every item and its widget.
    void clear();

private:
    // Places the items in `rect` (when `apply`) and gives the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_horizontal;
    int m_vertical;
};
