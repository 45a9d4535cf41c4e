#pragma once

// One entry of a CustomDropdown: the value handed to onSelected and the
// control that shows it. A control cannot sit in two places, so the entry
// holds a maker of its control: the list row and the button (once chosen)
// each get their own.

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

class DropdownItem
{
public:
    using ChildFactory = std::function<QWidget *()>;

    DropdownItem() = default;
    DropdownItem(QVariant value, ChildFactory child);

    const QVariant &value() const { return m_value; }
    // A new control showing the entry (the caller owns it).
    QWidget *makeChild() const;
    // The text of the entry when it is a label, for tests and accessibility.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    QVariant m_value;
    ChildFactory m_child;
    QString m_text;
};

// The entry for one label of a list of labels: value index + 1, the label as
// text at the top left with 0 on the left and 8 above, on the right and below.
DropdownItem labelDropdownItem(int index, const QString &label);
