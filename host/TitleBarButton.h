#pragma once

#include <QAbstractButton>

// One of the title bar's caption buttons; draws its own glyph.
class TitleBarButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { Minimize, Maximize, Restore, Close };

    explicit TitleBarButton(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    QSize sizeHint() const override { return {46, 33}; } // above the title bar's bottom line

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void describe();

    Kind m_kind;
    bool m_hovered = false;
    bool m_shown = false;
};
