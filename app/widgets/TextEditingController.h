#pragma once

// The text of one field, owned by whoever owns the data (a page's view-model),
// not by the field: it outlives the field and can be read, set and cleared
// without any widget. A TextFormField bound to it follows it both ways.

#include "widgets/TextEditingValue.h"

#include <QObject>

class TextEditingController : public QObject
{
    Q_OBJECT
public:
    explicit TextEditingController(QObject *parent = nullptr);
    explicit TextEditingController(const QString &text, QObject *parent = nullptr);

    QString text() const { return m_value.text; }
    // Sets the text with the caret at its end.
    void setText(const QString &text);
    void clear() { setText({}); }

    const TextEditingValue &value() const { return m_value; }
    void setValue(const TextEditingValue &value);

signals:
    void changed();

private:
    TextEditingValue m_value;
};
