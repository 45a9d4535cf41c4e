#pragma once

// The placeholder of a list whose request failed: the message (red, 18,
// centred, as plain text, wrapped over as many lines as it needs) and 8 below
// it a "Retry" button that runs onRetry, in the middle of the available
// space. The message keeps its colour whatever style sheets the page above
// it sets. A page that keeps its list may keep one Error beside it, shown
// while the list's load has failed, and give it each failure's message.
// It records the control that had the keyboard when it was shown as its
// opener: hidden while its Retry has the keyboard (the list came back), it
// gives the keyboard back to that control, else to the list that came back
// (FocusReturn).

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
    void setMessage(const QString &message);
    // Shows a load's failure, or hides the view when `failure` is empty;
    // whether it failed.
    bool showFailure(const QString &failure);
    QLabel *messageLabel() const { return m_label; }
    ElevatedButton *retryButton() const { return m_retry; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
    ElevatedButton *m_retry;
};
