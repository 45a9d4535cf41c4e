/*
 * Shows a content widget on a white rounded card centred over a dimmed overlay. The card is a
 * child widget whose layout holds the content. layoutCard works out its geometry again whenever
 * the window, the undimmed strip, the preferred width or the content's layout changes, and
 * clipCard masks it to the rounded outline. open() either pushes the dialog onto the root
 * navigator or shows it over another window. dismiss() first asks the navigator to remove the
 * route and calls finishRoute itself only when the navigator does not hold it; finishRoute hides
 * the dialog, emits finished and schedules deletion, once.
 */
#include "widgets/DialogRoute.h"

#include "global/AliveGuard.h"
#include "widgets/Navigator.h"
#include "widgets/WidgetStyle.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

DialogRoute::DialogRoute(QWidget *content, bool barrierDismissible)
    : m_card(new QWidget(this))
    , m_closeOnTapOutside(barrierDismissible)
{
    setModal(true);
    setBarrierColor(standardBarrier());
    m_card->setObjectName(QStringLiteral("dialogCard"));
    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Filtering the card lets a LayoutRequest, raised when the content's size hint changes, centre
    // the card again (eventFilter).
    m_card->installEventFilter(this);
    setContent(content);

    // When an Escape action is set it wins over m_closeOnEscape, which only counts when no action
    // is set.
    connect(this, &WindowOverlay::escapePressed, this, [this] {
        if (m_escapeAction) {
            const auto action = m_escapeAction; // it may close the dialog
            action();
        } else if (m_closeOnEscape)
            dismiss();
    });
    connect(this, &WindowOverlay::windowResized, this, &DialogRoute::layoutCard);
}

void DialogRoute::setContent(QWidget *content)
{
    // Setting the same content again does nothing. A replaced content is unhooked and deleted
    // later, so the dialog owns every content it is given. A null content leaves the card empty.
    if (m_content == content)
        return;
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->deleteLater();
    }
    m_content = content;
    if (content) {
        m_card->layout()->addWidget(content);
        content->installEventFilter(this);
    }
    layoutCard();
}

void DialogRoute::setPreferredWidth(int width)
{
    m_preferredWidth = width;
    layoutCard();
}

void DialogRoute::setCornerRadius(qreal radius)
{
    m_radius = radius;
    clipCard();
    update();
}

void DialogRoute::setUndimmedLeft(int width)
{
    WindowOverlay::setUndimmedLeft(width);
    layoutCard();
}

void DialogRoute::open(QWidget *context)
{
    // A page that has left the stack opens nothing any more (an answer that
    // came after it went, such as a refusal when the session ended): the
    // dialog ends at once.
    if (context && AliveGuard::isRemoved(context)) {
        // Finishing with an empty result still emits finished, so whoever waits on the dialog
        // hears it ended, and the dialog deletes itself.
        finishRoute({});
        return;
    }
    Navigator *navigator = Navigator::root();
    QWidget *window = context ? context->window() : nullptr;
    // The navigator takes the dialog only when it has a host and the context has no window or
    // shares the host's window. A context in another top-level window gets the dialog shown over
    // that window instead.
    if (navigator && navigator->host() && (!window || window == navigator->host()->window())) {
        navigator->pushDialog(this);
    } else {
        showOver(window);
    }
    // Lays out again after showing, when the overlay may only now have the window's size.
    layoutCard();
}

void DialogRoute::openOverArea(QWidget *area)
{
    setCoveredArea(area);
    open(area);
}

void DialogRoute::dismiss(const QVariant &result)
{
    // A dismiss after the dialog has finished is ignored.
    if (m_finished)
        return;
    Navigator *navigator = Navigator::root();
    // True means the navigator took the route away, and ending the dialog is then its job through
    // finishRoute.
    if (navigator && navigator->removeRoute(this, result))
        return;
    finishRoute(result);
}

void DialogRoute::finishRoute(const QVariant &result)
{
    if (m_finished)
        return;
    // The flag is set before hide and emit, so a slot of finished that calls dismiss or
    // finishRoute again returns at once.
    m_finished = true;
    hide();
    emit finished(result);
    deleteLater();
}

QRect DialogRoute::cardGeometry() const
{
    return m_card->geometry();
}

bool DialogRoute::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_card || watched == m_content) && event->type() == QEvent::LayoutRequest)
        layoutCard();
    return WindowOverlay::eventFilter(watched, event);
}

void DialogRoute::resizeEvent(QResizeEvent *event)
{
    WindowOverlay::resizeEvent(event);
    layoutCard();
}

void DialogRoute::layoutCard()
{
    const QSize window = size();
    // At least 200 px of the window stay dimmed for the card. For example, a 600 wide window with
    // a 500 strip gives left 400 and a 200 wide area, so maxWidth is max(120, 120) = 120 and the
    // card is 120 wide.
    const int left = qMin(undimmedLeft(), qMax(0, window.width() - 200));
    const QSize area(window.width() - left, window.height());
    const int maxWidth = qMax(120, area.width() - 80);
    // The width comes from the preferred width when set, else from the card's size hint, else 280.
    int width = m_preferredWidth > 0 ? m_preferredWidth : (m_card->sizeHint().isValid() ? m_card->sizeHint().width() : 280);
    // The lower bound is 280 unless the window allows less. For example, in a 1000 wide window a
    // hint of 200 becomes 280, and a hint of 1200 becomes 920.
    width = qBound(qMin(280, maxWidth), width, maxWidth);
    QLayout *layout = m_card->layout();
    // A layout with height-for-width gets its height for the width just chosen. The result is at
    // least the layout's minimum and at most the area's height less 48, and never capped below 60.
    // For example, a 400 high window caps it at 352.
    int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : m_card->sizeHint().height();
    height = qMin(qMax(height, layout->totalMinimumSize().height()), qMax(60, area.height() - 48));
    // Centred horizontally in the dimmed area, offset by the strip, and vertically in the whole
    // height.
    const QRect box(left + (area.width() - width) / 2, (area.height() - height) / 2, width, height);
    // Only a real change moves the card, masks it again and repaints.
    if (m_card->geometry() != box) {
        m_card->setGeometry(box);
        clipCard();
        update();
    }
}

void DialogRoute::clipCard()
{
    // The content paints no further than the rounded card: a content with a
    // background of its own keeps the round corners.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_card->size())), m_radius, m_radius);
    m_card->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void DialogRoute::keyPressEvent(QKeyEvent *event)
{
    // With no Return action the key goes on to WindowOverlay like any other.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_returnAction) {
        event->accept();
        const auto action = m_returnAction; // it may close the dialog
        action();
        return;
    }
    WindowOverlay::keyPressEvent(event);
}

void DialogRoute::mousePressEvent(QMouseEvent *event)
{
    // Every press is accepted, so none reaches the widgets under the overlay.
    event->accept();
    // The card is tested first, then the strip, then the dimmed rest. A tap on the strip never
    // dismisses.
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

void DialogRoute::paintEvent(QPaintEvent *event)
{
    WindowOverlay::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card = QRectF(m_card->geometry());
    // Soft shadow under the card.
    for (int i = 6; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 9));
        painter.drawRoundedRect(card.adjusted(-i, -i + 3, i, i + 3), m_radius + i, m_radius + i);
    }
    // The white card is painted at m_card's geometry, so the content, a child of the card, draws
    // over it.
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, m_radius, m_radius);
}
