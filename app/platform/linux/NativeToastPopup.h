#pragma once

#include <QLabel>

// The small window a native toast shows: a dark note near the bottom
// of the screen that goes by itself after a while and never takes the focus.
class NativeToastPopup : public QLabel
{
    Q_OBJECT
public:
    explicit NativeToastPopup(const QString &text, int durationMs = 2000);

    void popUp();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_durationMs;
};
