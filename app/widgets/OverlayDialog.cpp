#include "widgets/OverlayDialog.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace {

// Holds the content at the panel's size: a fixed size hint and no
// height-for-width, so the dialog does not shrink the panel to its text.
class OverlayPanel : public QWidget
{
public:
    OverlayPanel(QWidget *content, QSize size)
        : m_content(content)
        , m_size(size)
    {
        setObjectName(QStringLiteral("overlayPanel"));
        content->setParent(this);
    }

    void setPanelSize(QSize size)
    {
        m_size = size;
        updateGeometry();
    }

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return {120, 60}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (m_content)
            m_content->setGeometry(rect());
    }

private:
    QWidget *m_content;
    QSize m_size;
};

} // namespace

OverlayDialog::OverlayDialog(QWidget *content, QSize panelSize, QWidget *parent)
    : DialogRoute(new OverlayPanel(content, panelSize), false)
    , m_panelSize(panelSize)
{
    if (parent)
        setParent(parent);
    setBarrierColor(defaultBarrier());
    setCornerRadius(defaultRadius);
    setPreferredWidth(panelSize.width());
    connect(this, &WindowOverlay::escapePressed, this, [this] {
        if (m_closeOnEscape)
            dismiss();
    });
}

void OverlayDialog::setPanelSize(QSize size)
{
    m_panelSize = size;
    static_cast<OverlayPanel *>(DialogRoute::content())->setPanelSize(size);
    setPreferredWidth(size.width());
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (cardGeometry().contains(event->position().toPoint())) {
        emit panelTapped();
        if (m_closeOnPanelTap)
            dismiss();
        return;
    }
    if (event->position().x() < undimmedLeft()) {
        emit stripTapped();
        return;
    }
    emit barrierPressed();
    if (m_closeOnTapOutside)
        dismiss();
}
