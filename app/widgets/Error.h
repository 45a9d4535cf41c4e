#pragma once

// The placeholder of a list whose request failed: the message (red, 18,
// centred) and 8 below it a "Retry" button that runs onRetry, in the middle
// of the available space.

#include <QWidget>

#include <functional>

class QLabel;
class ElevatedButton;

class Error : public QWidget
{
    Q_OBJECT
public:
    Error(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);

    QString message() const;
    QLabel *messageLabel() const { return m_label; }
    ElevatedButton *retryButton() const { return m_retry; }

private:
    QLabel *m_label;
    ElevatedButton *m_retry;
};
