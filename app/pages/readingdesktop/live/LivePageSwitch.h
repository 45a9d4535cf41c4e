#pragma once

// The live page's layout switch: a small track with a round thumb, off at
// the left ("Simplified"), on at the right ("Detailed").

#include <QAbstractButton>

class LivePageSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LivePageSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
