/*
 * Keeps one child in a vertical layout and swaps it as the stream's state changes. Every show call
 * goes through replace(), which removes the previous widget.
 */
#include "widgets/StreamStateView.h"

#include "widgets/Error.h"
#include "widgets/Loading.h"

#include <QVBoxLayout>

StreamStateView::StreamStateView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void StreamStateView::replace(QWidget *widget, Shown shown)
{
    if (m_current) {
        m_layout->removeWidget(m_current);
        m_current->hide();
        // Deleted later, so a replace run from one of the old widget's own signals leaves it alive
        // until control returns to the event loop.
        m_current->deleteLater();
    }
    m_current = widget;
    m_shown = shown;
    if (widget)
        m_layout->addWidget(widget);
}

void StreamStateView::showNothing()
{
    // A null widget leaves the layout empty.
    replace(nullptr, Shown::Nothing);
}

void StreamStateView::showLoading(const QString &message)
{
    replace(new Loading(message), Shown::Loading);
}

void StreamStateView::showError(const QString &message, std::function<void()> retry)
{
    replace(new Error(message, std::move(retry)), Shown::Error);
}

void StreamStateView::showContent(QWidget *content)
{
    replace(content, Shown::Content);
}
