#pragma once

// The "more" button of messages, notes and posts: three dots in a row on a
// flat button, with a hand pointer.

#include <QToolButton>

class DotsButton : public QToolButton
{
    Q_OBJECT
public:
    explicit DotsButton(const QColor &colour, QWidget *parent = nullptr);
};
