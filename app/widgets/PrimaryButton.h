#pragma once

// The primary button of a form: 120 x 42, filled 0xFF444C85, corners of radius
// 7, in a box with 12 above and below. While loading it shows a white spinner
// and ignores presses, keeping its enabled look; without a press callback it
// is shown disabled. Made by getPrimaryButtonShowLoader.

#include <QWidget>

#include <functional>

class ElevatedButton;

class PrimaryButton : public QWidget
{
    Q_OBJECT
public:
    PrimaryButton(const QString &label, std::function<void()> onPressed, bool loading, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    void setOnPressed(std::function<void()> onPressed);

    ElevatedButton *button() const { return m_button; }

private:
    void rebuild();

    ElevatedButton *m_button;
    QString m_label;
    std::function<void()> m_onPressed;
    bool m_loading = false;
};
