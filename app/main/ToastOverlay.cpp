/*
 * Holds a toast that is made hidden as a child of the root view and is moved onto the root view's
 * window only when a toast is shown. showToast re-parents it there through coverWindow, fits it to
 * the window with place, raises it and starts a single-shot timer whose timeout hides it again.
 * The window's event filter keeps the overlay the window's size on each resize and raises it again
 * when a new child appears. Whether a toast is showing follows the timer, not the widget's
 * visibility.
 */
#include "main/ToastOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
const int MaxNoteWidth = 480;
const int Padding = 18;
const int BottomMargin = 64;

QFont noteFont(QFont font)
{
    font.setPixelSize(14);
    return font;
}
} // namespace

ToastOverlay::ToastOverlay(QWidget *root)
    : QWidget(root)
    , m_root(root)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ToastOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    hide();
    PaintedText::announce();
}

void ToastOverlay::showToast(const QString &text, int durationMs)
{
    coverWindow();
    // A new toast over one still shown shows anew: a screen reader tells of
    // an alert as it becomes shown.
    if (isVisible() && text != m_text)
        hide();
    m_text = text;
    place();
    show();
    raise();
    update();
    // Restarting the timer measures the time from the latest call: showing the same text again one
    // second into a 2000 ms toast keeps it until 2000 ms after the second call.
    m_timer->start(durationMs);
    PaintedText::textChanged(this);
}

QString ToastOverlay::currentText() const
{
    return isShowingToast() ? m_text : QString();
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
    // Once the overlay already lies on the window, later calls change nothing, so showToast can
    // call this every time.
    if (!window || window == parentWidget())
        return;
    // The old parent's resizes must no longer resize the overlay, which now takes the window's
    // size.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    // Qt hides a widget whose parent changes, which is why showToast shows it after this.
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

QRect ToastOverlay::noteRect() const
{
    const QFontMetrics metrics(noteFont(font()));
    const int textWidth = qMin(MaxNoteWidth - 2 * Padding, metrics.horizontalAdvance(m_text));
    const QRect textBox = metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap | Qt::AlignCenter,
                                               m_text);
    const QSize note(textWidth + 2 * Padding, textBox.height() + 20);
    return QRect(QPoint((width() - note.width()) / 2, height() - note.height() - BottomMargin), note);
}

void ToastOverlay::place()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

void ToastOverlay::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect note = noteRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 44, 52, 230));
    painter.drawRoundedRect(note, 10, 10);
    painter.setPen(Qt::white);
    painter.setFont(noteFont(font()));
    painter.drawText(note.adjusted(Padding, 10, -Padding, -10), Qt::TextWordWrap | Qt::AlignCenter, m_text);
}
