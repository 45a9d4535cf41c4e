#pragma once

// The in-app toast: a short note drawn above whatever page or dialog is
// shown. While a toast shows, the overlay lies over the whole main window
// and lets every click through. Screen readers read the note as text.

#include "widgets/PaintedText.h"

#include <QPointer>
#include <QWidget>

class QTimer;

class ToastOverlay : public QWidget, public PaintedText
{
    Q_OBJECT
public:
    // `root` is the root view; the toast covers the window that holds it.
    explicit ToastOverlay(QWidget *root);

    // Shows the text near the bottom for the given time; a new toast replaces
    // the one shown.
    void showToast(const QString &text, int durationMs = 2000);
    QString currentText() const;
    QString paintedText() const override { return currentText(); }
    QAccessible::Role paintedTextRole() const override { return QAccessible::AlertMessage; }
    bool isShowingToast() const;
    // Where the note is drawn, in the overlay's coordinates.
    QRect noteRect() const;

    // A page or dialog has just come on top: stay above it.
    void routeShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void coverWindow();
    void place();

    QPointer<QWidget> m_root;
    QTimer *m_timer;
    QString m_text;
};
