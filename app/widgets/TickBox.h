#pragma once

// A tick box with its text beside it (plain text: a choice may be a user's
// own words), wrapping within the box's width. An
// inert box only shows its state; a live one reports every tap with the new
// state (and does not change by itself: the owner redraws it).

#include "widgets/TapArea.h"

#include <functional>

class QCheckBox;
class QLabel;

class TickBox : public TapArea
{
    Q_OBJECT
public:
    // Without `onToggled` the box is inert.
    TickBox(const QString &text, bool ticked, std::function<void(bool ticked)> onToggled = {},
            QWidget *parent = nullptr);

    QString text() const;
    bool isTicked() const;
    void setTicked(bool ticked);
    bool isInert() const { return !m_onToggled; }
    QCheckBox *box() const { return m_box; }
    QLabel *label() const { return m_label; }

    // A tap, as a user's (tests).
    void tap();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QCheckBox *m_box;
    QLabel *m_label;
    std::function<void(bool)> m_onToggled;
};
