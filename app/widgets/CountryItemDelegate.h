#pragma once

// Draws one row of the country picker: the flag, the country's name and, at
// the right, its dialling prefix. The row under the mouse is tinted lightly,
// the current row more strongly.

#include <QStyledItemDelegate>

class CountryItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Item data: the name (display role), the ISO code and the prefix.
    static constexpr int IsoCodeRole = Qt::UserRole;
    static constexpr int DialTextRole = Qt::UserRole + 1;

    explicit CountryItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
