#pragma once

// The placeholder of a list while its request runs: the message (24, centred),
// 24 below it a light-green spinner, in the middle of the available space.

#include <QWidget>

class QLabel;
class CircularProgressIndicator;

class Loading : public QWidget
{
    Q_OBJECT
public:
    explicit Loading(const QString &message, QWidget *parent = nullptr);

    QString message() const;
    QLabel *messageLabel() const { return m_label; }
    CircularProgressIndicator *spinner() const { return m_spinner; }

private:
    QLabel *m_label;
    CircularProgressIndicator *m_spinner;
};
