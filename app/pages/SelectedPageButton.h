#pragma once

// One icon entry of the side menu's main column: a 38 × 38 picture in a
// 100 × 80 area, with a tooltip that carries its label. The picture is the
// enabled one while the entry's flag is on, the disabled one otherwise; a
// selected entry has a light grey background. Drawn without state from what
// it is given. Tab reaches it, Enter, Return or Space open it, and it shows
// the focus mark while the keyboard is on it.

#include <QAbstractButton>
#include <QPixmap>

#include <functional>

class SelectedPageButton : public QAbstractButton
{
    Q_OBJECT
public:
    SelectedPageButton(std::function<void()> onTap, bool isSelected, const QString &picture, bool isEnabled,
                       const QString &disabledPicture, const QString &label, QWidget *parent = nullptr);

    bool isSelectedEntry() const { return m_selected; }
    bool isFlagOn() const { return m_flagOn; }
    // The picture drawn (the enabled or the disabled one).
    QString pictureShown() const { return m_flagOn ? m_picture : m_disabledPicture; }

    QSize sizeHint() const override { return QSize(100, 80); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_selected;
    QString m_picture;
    bool m_flagOn;
    QString m_disabledPicture;
};
