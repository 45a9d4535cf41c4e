#pragma once

// The white card of the weather drawer: rounded corners and a light shadow,
// like the feeling card beneath it. Its content goes into contentLayout().

#include <QWidget>

class QVBoxLayout;

class WeatherDrawerCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int shadow = 6; // room around the card for its shadow

    explicit WeatherDrawerCard(QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_layout; }
    // Removes and deletes every child widget and layout of the content.
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
};
