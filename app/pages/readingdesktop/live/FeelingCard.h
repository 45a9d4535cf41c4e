#pragma once

// The card on which the user says how they feel: the title "How are you
// feeling now?", a five-step slider from "Sick" to "Very Well", the chosen
// feeling and "Done", right-aligned. White with rounded corners and a light
// shadow. Moving the slider only changes the card (through the live page's
// state); "Done" runs LivePageState::onClickFeeling. Every tab of the weather
// drawer builds its own card over the same state.

#include <QWidget>

class LivePageState;
class QLabel;
class QPushButton;
class QSlider;

class FeelingCard : public QWidget
{
    Q_OBJECT
public:
    FeelingCard(LivePageState &state, QWidget *parent = nullptr);
    ~FeelingCard() override;

    QSlider *slider() const { return m_slider; }
    QLabel *feelingLabel() const { return m_feelingLabel; }
    QPushButton *doneButton() const { return m_done; }
    // The value label shown above the handle while dragging (empty when the
    // slider position is absent).
    QString dragValueText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();

    LivePageState &m_state;
    QSlider *m_slider;
    QLabel *m_feelingLabel;
    QPushButton *m_done;
    QLabel *m_dragValue;
    // The slider's position when last drawn.
    int m_shownPosition = 0;
};
