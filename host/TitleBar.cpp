#include "TitleBar.h"

#include "HostIcon.h"
#include "TitleBarButton.h"
#include "TitleText.h"
#include "platform/linux/FrameWindow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

static_assert(TitleText::BoxHeight == TitleBar::Height - 1, "the title's box is the bar without its bottom line");

TitleBar::TitleBar(FrameWindow *window)
    : QWidget(window)
    , m_window(window)
    , m_minimize(new TitleBarButton(TitleBarButton::Kind::Minimize, this))
    , m_maximize(new TitleBarButton(TitleBarButton::Kind::Maximize, this))
    , m_close(new TitleBarButton(TitleBarButton::Kind::Close, this))
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(Height);
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_minimize, 0, Qt::AlignTop);
    layout->addWidget(m_maximize, 0, Qt::AlignTop);
    layout->addWidget(m_close, 0, Qt::AlignTop);

    connect(m_minimize, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    connect(m_maximize, &QAbstractButton::clicked, window, &FrameWindow::toggleMaximized);
    connect(m_close, &QAbstractButton::clicked, window, &QWidget::close);
    window->installEventFilter(this);
    syncWithWindow();
}

void TitleBar::syncWithWindow()
{
    m_text = m_window->windowTitle();
    m_maximize->setKind(m_window->isMaximized() ? TitleBarButton::Kind::Restore : TitleBarButton::Kind::Maximize);
    m_maximize->setVisible(m_window->isResizable());
    update();
}

bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
        case QEvent::Show:
            syncWithWindow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    const bool active = m_window->isActiveWindow();
    QPainter painter(this);
    painter.fillRect(rect(), TitleText::background(active));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xE0, 0xE4, 0xE9));

    const int iconSize = 18;
    const int left = 12;
    const QRect iconBox(left, (height() - 1 - iconSize) / 2, iconSize, iconSize);
    HostIcon::icon().paint(&painter, iconBox);

    const int textLeft = iconBox.right() + 10;
    const int textRight = m_minimize->geometry().left() - 8;
    const QRect textBox(textLeft, 0, qMax(0, textRight - textLeft), TitleText::BoxHeight);
    // The title is drawn as a picture: the build's, where it has one and the
    // whole title fits (the font would not elide it then), or one drawn here
    // with the font, the same way.
    const qreal ratio = devicePixelRatioF();
    if (m_picture.isNull() || m_pictureText != m_text || m_pictureRatio != ratio || m_pictureActive != active
        || m_pictureWidth != textBox.width()) {
        m_picture = TitleText::carried(m_text, ratio, active);
        if (m_picture.isNull() || TitleText::advance(m_picture) > textBox.width()) {
            const QFont font = TitleText::font(this->font());
            const QString shown = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, textBox.width());
            m_picture = TitleText::draw(shown, font, ratio, active);
        }
        m_pictureText = m_text;
        m_pictureRatio = ratio;
        m_pictureActive = active;
        m_pictureWidth = textBox.width();
    }
    painter.drawImage(QPoint(textLeft - TitleText::Margin, 0), m_picture);
}

void TitleBar::changeEvent(QEvent *event)
{
    // A picture drawn with the font before the program's faces came in.
    if (event->type() == QEvent::FontChange)
        m_picture = QImage();
    QWidget::changeEvent(event);
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_window->beginUserMove(event->globalPosition().toPoint());
    event->accept();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        m_window->continueUserMove(event->globalPosition().toPoint());
    event->accept();
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_window->endUserMove();
    }
    event->accept();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_window->isResizable()) {
        m_dragging = false;
        m_window->endUserMove();
        m_window->toggleMaximized();
    }
    event->accept();
}
