#include "WidgetChecks.h"

#include "widgets/PageStyle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QColor>
#include <QFocusFrame>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

QString hostileMarkup()
{
    return QStringLiteral(
        "<span style='font-size:48px;color:red'>X</span><img src=':/assets/images/hug.png' width=200>");
}

bool drawsNoMarkup(QWidget *widget)
{
    if (!widget || widget->height() >= 150)
        return false;
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() > 200 && colour.green() < 80 && colour.blue() < 80)
                return false;
        }
    }
    return true;
}

QAbstractButton *pressable(QWidget *button)
{
    if (auto *direct = qobject_cast<QAbstractButton *>(button))
        return direct;
    return button ? button->findChild<QAbstractButton *>() : nullptr;
}

bool looksBusy(const QWidget *button)
{
    const QWidget *spinner = button->findChild<QWidget *>(QStringLiteral("buttonSpinner"));
    return spinner && spinner->isVisible();
}

QStringList barsWithoutThePageLook(QWidget *root)
{
    QStringList found;
    const QString look = PageStyle::scrollBarStyle();
    const auto styled = [&](QWidget *bar) {
        for (QWidget *w = bar; w; w = w->parentWidget()) {
            if (w->styleSheet().contains(look))
                return true;
            if (w == root)
                break;
        }
        return false;
    };
    for (auto *area : root->findChildren<QAbstractScrollArea *>()) {
        for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && bar == area->verticalScrollBar())
                continue;
            if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && bar == area->horizontalScrollBar())
                continue;
            if (!styled(bar)) {
                const QString name = area->objectName().isEmpty() ? QString::fromLatin1(area->metaObject()->className())
                                                                  : area->objectName();
                found << name + (bar->orientation() == Qt::Vertical ? QStringLiteral(" (vertical)")
                                                                    : QStringLiteral(" (horizontal)"));
            }
        }
    }
    return found;
}

namespace {

// How far outside a control its focus mark may stand (a field's ring goes
// round the box that holds its editor).
constexpr int markReach = 16;

bool isViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The control and what lies round it as far as markReach, drawn by the
// nearest ancestor that holds all of it, but none beyond what a scrolling
// view scrolls (so it is drawn whether or not the view shows it now); what
// that ancestor does not hold is left white.
QImage drawnAround(QWidget *widget)
{
    QRect area = QRect(QPoint(0, 0), widget->size()).adjusted(-markReach, -markReach, markReach, markReach);
    QWidget *host = widget;
    while (!host->rect().contains(area) && !host->isWindow() && host->parentWidget()
           && !isViewport(host->parentWidget())) {
        area.translate(host->pos());
        host = host->parentWidget();
    }
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect drawn = area & host->rect();
    host->render(&image, drawn.topLeft() - area.topLeft(), QRegion(drawn));
    // Qt's focus frame lies over the control in the nearest scrolling view
    // or the window, beside what the host draws: drawn over it where it is.
    for (QFocusFrame *frame : widget->window()->findChildren<QFocusFrame *>()) {
        if (!frame->isVisible() || !frame->widget())
            continue;
        const QPoint at = frame->mapTo(widget->window(), QPoint(0, 0)) - host->mapTo(widget->window(), QPoint(0, 0))
                          - area.topLeft();
        frame->render(&image, at, QRegion(), QWidget::DrawChildren);
    }
    return image;
}

int difference(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The pixels of what `marked` draws over `plain` that make a solid line:
// each joins another one drawn over, and stands apart from what is left as
// it was on both sides of it (across the line, within a few pixels). A mark
// drawn the colour of what lies beside it (a white border on a white page)
// makes none, nor does a dotted one; a text's caret makes a short one.
int linePixels(const QImage &marked, const QImage &plain)
{
    constexpr int apart = 60;
    constexpr int across = 5;
    const int width = qMin(marked.width(), plain.width());
    const int height = qMin(marked.height(), plain.height());
    const auto changed = [&](int x, int y) { return difference(marked.pixel(x, y), plain.pixel(x, y)) > apart; };
    // An unchanged pixel that stands apart from `colour`, going from (x, y)
    // by (dx, dy).
    const auto apartOnSide = [&](int x, int y, int dx, int dy, QRgb colour) {
        for (int step = 1; step <= across; ++step) {
            const int nx = x + step * dx, ny = y + step * dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                return false;
            if (!changed(nx, ny))
                return difference(marked.pixel(nx, ny), colour) > apart;
        }
        return false;
    };
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!changed(x, y))
                continue;
            const bool joined = (x > 0 && changed(x - 1, y)) || (x + 1 < width && changed(x + 1, y))
                                || (y > 0 && changed(x, y - 1)) || (y + 1 < height && changed(x, y + 1));
            if (!joined)
                continue;
            const QRgb colour = marked.pixel(x, y);
            if ((apartOnSide(x, y, -1, 0, colour) && apartOnSide(x, y, 1, 0, colour))
                || (apartOnSide(x, y, 0, -1, colour) && apartOnSide(x, y, 0, 1, colour)))
                ++count;
        }
    }
    return count;
}

} // namespace

bool drawsKeyboardFocusMark(QWidget *widget)
{
    if (!widget || !widget->hasFocus())
        return false;
    QWidget *window = widget->window();
    QImage marked;
    QImage plain;
    if (!(widget->focusPolicy() & Qt::ClickFocus)) {
        // Only the keyboard gives it the focus: any look of the focus is
        // the keyboard's.
        marked = drawnAround(widget);
        widget->clearFocus();
        plain = drawnAround(widget);
        widget->setFocus(Qt::OtherFocusReason);
    } else {
        const bool marks = window->testAttribute(Qt::WA_KeyboardFocusChange);
        window->setAttribute(Qt::WA_KeyboardFocusChange, true);
        marked = drawnAround(widget);
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        plain = drawnAround(widget);
        window->setAttribute(Qt::WA_KeyboardFocusChange, marks);
    }
    // Longer than a caret or a dotted line round a small part of it. An item
    // view marks the item that has the keyboard, not the whole view.
    int side = qMin(widget->width(), widget->height());
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
        const QRect item = view->visualRect(view->currentIndex());
        if (item.isValid())
            side = qMin(item.width(), item.height());
    }
    return linePixels(marked, plain) >= 2 * side;
}
