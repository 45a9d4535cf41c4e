#pragma once

// A table of low readings on the History tab: a header row "Time" (130
// wide, or as wide as the longest time needs to stay on one line), "Value"
// and "State" (sharing the rest), then one row per reading:
// its time, its value followed by a smaller unit, its state in orange. As
// high as its rows; only the rows in view are painted, so long lists cost
// nothing while they are scrolled away. Screen readers read it as a table
// with a cell for each figure.

#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class LowReadingTable : public QWidget
{
    Q_OBJECT
public:
    struct Row
    {
        QString time;
        QString value;
        QString state;
        bool operator==(const Row &) const = default;
    };

    static constexpr int headerHeight = 44;
    static constexpr int rowHeight = 40;
    static constexpr int timeWidth = 130;
    // The time column's width now: timeWidth, or what the rows' times need.
    int timeColumnWidth() const { return m_timeWidth; }

    LowReadingTable(QString unit, QWidget *parent = nullptr);

    void setRows(const QList<Row> &rows);
    const QList<Row> &rows() const { return m_rows; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The three cells of a line of the table that starts at `top`.
    std::array<QRect, 3> lineCells(int top, int height) const;
    QString m_unit;
    QList<Row> m_rows;
    int m_timeWidth = timeWidth;
};
