#include "widgets/OverlayDialog.h"

#include "widgets/AccessibleWidgets.h"

#include <QPointer>
#include <QResizeEvent>

namespace {

// Holds the content at the panel's size: a fixed size hint and no
// height-for-width, so the dialog does not shrink the panel to its text.
// With a height of 0 the content's own height at the panel's width counts.
class OverlayPanel : public QWidget
{
public:
    OverlayPanel(QWidget *content, QSize size)
        : m_content(content)
        , m_size(size)
    {
        setObjectName(QStringLiteral("overlayPanel"));
        content->setParent(this);
        content->installEventFilter(this);
    }

    ~OverlayPanel() override
    {
        if (m_content)
            m_content->removeEventFilter(this);
    }

    void setPanelSize(QSize size)
    {
        m_size = size;
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        if (m_size.height() > 0)
            return m_size;
        return {m_size.width(), heightForWidth(m_size.width())};
    }
    QSize minimumSizeHint() const override { return {120, 60}; }
    bool hasHeightForWidth() const override { return m_size.height() <= 0; }
    int heightForWidth(int width) const override
    {
        if (m_size.height() > 0 || !m_content)
            return m_size.height();
        return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A content that grows or shrinks asks the card to follow.
        if (watched == m_content && event->type() == QEvent::LayoutRequest && m_size.height() <= 0)
            updateGeometry();
        return QWidget::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (m_content)
            m_content->setGeometry(rect());
    }

private:
    QPointer<QWidget> m_content;
    QSize m_size;
};

} // namespace

OverlayDialog::OverlayDialog(QWidget *content, QSize panelSize, QWidget *parent)
    : DialogRoute(new OverlayPanel(content, panelSize), false)
    , m_panelSize(panelSize)
{
    AccessibleWidgets::setRole(this, QAccessible::Dialog);
    if (parent)
        setParent(parent);
    setPreferredWidth(panelSize.width());
}

void OverlayDialog::setPanelSize(QSize size)
{
    m_panelSize = size;
    static_cast<OverlayPanel *>(DialogRoute::content())->setPanelSize(size);
    setPreferredWidth(size.width());
}
