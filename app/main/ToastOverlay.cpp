#include "main/ToastOverlay.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

ToastOverlay::ToastOverlay(QWidget *root)
    : QWidget(root)
    , m_root(root)
    , m_label(new QLabel(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ToastOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_label->setObjectName(QStringLiteral("toast"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMaximumWidth(480);
    m_label->setStyleSheet(QStringLiteral("QLabel { background: rgba(40, 44, 52, 230); color: white;"
                                          " border-radius: 10px; padding: 10px 18px; font-size: 14px; }"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void ToastOverlay::showToast(const QString &text, int durationMs)
{
    coverWindow();
    m_label->setText(text);
    show();
    raise();
    place();
    m_timer->start(durationMs);
}

QString ToastOverlay::currentText() const
{
    return isShowingToast() ? m_label->text() : QString();
}

bool ToastOverlay::isShowingToast() const
{
    return m_timer->isActive();
}

void ToastOverlay::routeShown()
{
    if (isVisible())
        raise();
}

void ToastOverlay::coverWindow()
{
    // Dialogs lie over the whole window, so the toast lies there too.
    QWidget *window = m_root ? m_root->window() : nullptr;
    if (!window || window == parentWidget())
        return;
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    setParent(window);
    window->installEventFilter(this);
}

bool ToastOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    else if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible())
        QTimer::singleShot(0, this, &ToastOverlay::routeShown);
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay::place()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    m_label->setFixedWidth(qMin(480, qMax(120, m_label->fontMetrics().horizontalAdvance(m_label->text()) + 40)));
    m_label->adjustSize();
    m_label->move((width() - m_label->width()) / 2, height() - m_label->height() - 64);
}
