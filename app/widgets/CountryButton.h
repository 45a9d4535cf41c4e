#pragma once

// The country part of the phone-number field: the flag, the dialling prefix
// ("+44") and a small chevron. Pressing it (click, Space or Enter) opens the
// country picker.

#include "widgets/Country.h"

#include <QAbstractButton>

class CountryButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CountryButton(QWidget *parent = nullptr);

    const Country &country() const { return m_country; }
    void setCountry(const Country &country);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Country m_country;
    bool m_hovered = false;
};
