/*
 * An entry keeps its value and its control maker. makeChild falls back to an empty QWidget when
 * there is no maker.
 */
#include "widgets/DropdownItem.h"

#include <QLabel>

DropdownItem::DropdownItem(QVariant value, ChildFactory child)
    : m_value(std::move(value))
    , m_child(std::move(child))
{
}

QWidget *DropdownItem::makeChild() const
{
    return m_child ? m_child() : new QWidget;
}

DropdownItem labelDropdownItem(int index, const QString &label)
{
    // The maker captures the label by value, so each call builds a fresh QLabel for the list row
    // or the button.
    DropdownItem item(index + 1, [label] {
        auto *text = new QLabel(label);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setContentsMargins(0, 8, 8, 8);
        return text;
    });
    item.setText(label);
    return item;
}
