#pragma once

// One statistics tile of the statistics pages: a title ("Lowest",
// "Highest", "Average") over the value's text, on a rounded card.

#include <QFrame>

class QLabel;

class StatisticsTile : public QFrame
{
    Q_OBJECT
public:
    explicit StatisticsTile(const QString &title, QWidget *parent = nullptr);

    // A muted value stands for a figure that has not arrived.
    void setValueText(const QString &text, bool muted = false);
    bool isMuted() const { return m_muted; }
    QString valueText() const;
    QString title() const;

    QLabel *titleLabel() const { return m_title; }
    QLabel *valueLabel() const { return m_value; }

private:
    QLabel *m_title;
    QLabel *m_value;
    bool m_muted = false;
};
