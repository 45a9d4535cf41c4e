#include "pages/readingdesktop/report/ReportPage.h"

#include "pages/readingdesktop/report/JournalDayPopup.h"
#include "pages/readingdesktop/report/JournalView.h"
#include "pages/readingdesktop/report/ReportHistoryView.h"
#include "pages/readingdesktop/report/ReportPageState.h"
#include "widgets/AlertDialogs.h"
#include "widgets/ChartWidget.h"
#include "widgets/CircularProgressIndicator.h"
#include "widgets/ElevatedButton.h"
#include "widgets/FocusReturn.h"
#include "widgets/Navigator.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PageStyle.h"
#include "widgets/ParagraphLabel.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace {

// The loader's spinner, opaque: it paints what lies under it (the page
// dimmed, taken by its layer) and then its arc, so that its frames repaint
// only itself, not the charts under the layer.
class BackdropSpinner : public CircularProgressIndicator
{
public:
    using CircularProgressIndicator::CircularProgressIndicator;

    void setBackdrop(const QPixmap &backdrop)
    {
        m_backdrop = backdrop;
        setAttribute(Qt::WA_OpaquePaintEvent, !m_backdrop.isNull());
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_backdrop.isNull()) {
            QPainter painter(this);
            painter.drawPixmap(0, 0, m_backdrop);
        }
        CircularProgressIndicator::paintEvent(event);
    }

private:
    QPixmap m_backdrop;
};

// The loading layer: the page dimmed, a spinner in its middle and "Cancel"
// under it; it takes every other click and key meant for the page (Escape
// cancels too).
class LoaderLayer : public QWidget
{
public:
    LoaderLayer(std::function<void()> onCancel, QWidget *parent)
        : QWidget(parent)
        , m_spinner(new BackdropSpinner(QColor::fromRgba(0xFF444C85), 4, this))
        , m_cancel(new ElevatedButton(QStringLiteral("Cancel"), onCancel, this))
        , m_onCancel(std::move(onCancel))
    {
        setObjectName(QStringLiteral("reportLoader"));
        setAttribute(Qt::WA_NoMousePropagation);
        // The keyboard waits on Cancel: a layer with a name of its own that
        // does nothing but catch keys would be an empty stop to a screen
        // reader. Escape reaches the layer through the button.
        setFocusProxy(m_cancel);
        m_spinner->setFixedSize(kSpinner, kSpinner);
        m_cancel->setObjectName(QStringLiteral("exportCancel"));
        m_cancel->setRadius(20);
        m_cancel->setPadding({22, 0, 22, 0});
        m_cancel->resize(m_cancel->sizeHint());
        hide();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kDim);
        // The page under the spinner was drawn again: so is its backdrop.
        if (event->region().intersects(m_spinner->geometry()))
            scheduleBackdrop();
    }
    void resizeEvent(QResizeEvent *) override
    {
        const int top = (height() - kSpinner - kGap - m_cancel->height()) / 2;
        m_spinner->move((width() - kSpinner) / 2, top);
        m_cancel->move((width() - m_cancel->width()) / 2, top + kSpinner + kGap);
        if (isVisible())
            takeBackdrop();
    }
    void showEvent(QShowEvent *) override
    {
        takeBackdrop();
        // The keyboard goes back to the control the export was started from.
        if (QWidget *focus = QApplication::focusWidget(); !focus || !isAncestorOf(focus))
            FocusReturn::setOpener(this, focus);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            m_onCancel();
        event->accept();
    }

private:
    // After the paint that asked for it (a widget is not rendered while
    // the window paints).
    void scheduleBackdrop()
    {
        if (m_backdropScheduled)
            return;
        m_backdropScheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_backdropScheduled = false;
                if (isVisible())
                    takeBackdrop();
            },
            Qt::QueuedConnection);
    }

    // What lies under the spinner, dimmed as the layer dims it: the page
    // and its other children, drawn into a picture of the spinner's size.
    void takeBackdrop()
    {
        QWidget *page = parentWidget();
        if (!page)
            return;
        const QRect area = m_spinner->geometry().translated(pos());
        const qreal ratio = devicePixelRatioF();
        QPixmap backdrop(area.size() * ratio);
        backdrop.setDevicePixelRatio(ratio);
        backdrop.fill(Qt::transparent);
        {
            QPainter painter(&backdrop);
            page->render(&painter, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
            for (QObject *object : page->children()) {
                auto *child = qobject_cast<QWidget *>(object);
                if (!child || child == this || child->isWindow() || !child->isVisible())
                    continue;
                const QRect part = area.translated(-child->pos()) & child->rect();
                if (part.isEmpty())
                    continue;
                child->render(&painter, part.topLeft() + child->pos() - area.topLeft(), QRegion(part),
                              QWidget::DrawWindowBackground | QWidget::DrawChildren);
            }
            painter.fillRect(QRect(QPoint(), area.size()), kDim);
        }
        m_spinner->setBackdrop(backdrop);
    }

    static constexpr int kSpinner = 48;
    static constexpr int kGap = 24;
    static inline const QColor kDim = QColor(0, 0, 0, 80);
    BackdropSpinner *m_spinner;
    ElevatedButton *m_cancel;
    std::function<void()> m_onCancel;
    bool m_backdropScheduled = false;
};

} // namespace

QString ReportPage::disclaimerText()
{
    return QStringLiteral("Disclaimer: Important Notice Regarding Usage of the Report page.") + QStringLiteral(" \n \n ")
        + QStringLiteral("The Report page is currently being trialled. We kindly request that you refrain from relying "
                         "on the report as a source of accurate health indications. It is important to note that the "
                         "exported pdf report is not intended for sharing with your GP or healthcare provider.");
}

ReportPage::ReportPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new ReportPageState(this, ReportPageState::Start::Later))
    , m_disclaimer(new ParagraphLabel(disclaimerText()))
    , m_tabs(new QTabBar)
    , m_stack(new QStackedWidget)
{
    setObjectName(QStringLiteral("reportPage"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The disclaimer: bordered, selectable, not editable.
    auto *disclaimerRow = new QHBoxLayout;
    disclaimerRow->setContentsMargins(32, 16, 32, 0);
    m_disclaimer->setObjectName(QStringLiteral("reportDisclaimer"));
    m_disclaimer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_disclaimer->setFont(WidgetStyle::inter(12));
    m_disclaimer->setStyleSheet(QStringLiteral("QLabel { color: #5E6E91; background: #FAFAFC; border: 1px solid "
                                               "#D5D9E8; border-radius: 8px; padding: 8px 12px; }"));
    disclaimerRow->addWidget(m_disclaimer);
    column->addLayout(disclaimerRow);

    // The heading and the tabs.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(32, 14, 32, 0);
    auto *title = new QLabel(QStringLiteral("Report"));
    title->setObjectName(QStringLiteral("reportTitle"));
    title->setFont(WidgetStyle::inter(26, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: #1F2A56;"));
    header->addWidget(title, 0, Qt::AlignBottom);
    header->addStretch(1);
    m_tabs->setObjectName(QStringLiteral("reportTabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setCursor(Qt::PointingHandCursor);
    m_tabs->setFont(WidgetStyle::inter(15, QFont::DemiBold));
    m_tabs->setStyleSheet(PageStyle::tabBarStyle());
    m_tabs->addTab(QStringLiteral("History"));
    m_tabs->addTab(QStringLiteral("Journal"));
    header->addWidget(m_tabs, 0, Qt::AlignBottom);
    column->addLayout(header);
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E1E7F5; border: none;"));
    auto *dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(32, 0, 32, 0);
    dividerRow->addWidget(divider);
    column->addLayout(dividerRow);

    m_history = new ReportHistoryView(*m_state);
    m_stack->addWidget(m_history);
    column->addWidget(m_stack, 1);
    // The Journal tab (its calendar) is built when it is first shown.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index == 1 && !m_journal) {
            m_journal = new JournalView(*m_state);
            m_stack->addWidget(m_journal);
        }
        m_stack->setCurrentIndex(index);
    });

    ReportPageState *state = m_state;
    m_loader = new LoaderLayer([state] { state->cancelExport(); }, this);

    // What the export needs of the screen.
    ReportHistoryView *history = m_history;
    m_state->setChartShown([history] {
        // Pressed before the charts' build after the first frame: they are
        // built now.
        history->buildCharts();
        // The History tab must be on screen; its chart may stand behind the
        // error view of a failed load, which the export asks for again.
        ChartWidget *chart = history->heartRateChart();
        return chart && history->isVisible();
    });
    m_state->setWindowGeometry([this]() -> std::pair<QSize, qreal> {
        QWidget *top = window();
        return {top ? top->size() : QSize(1550, 800), devicePixelRatioF()};
    });
    m_state->setDialogParent(this);

    connect(m_state, &ReportPageState::changed, this, &ReportPage::redraw);
    connect(m_state, &ReportPageState::dayJournalArrived, this, &ReportPage::openDialog);
    connect(m_state, &ReportPageState::dayJournalFailed, this, [this](const QString &message) {
        showAlertDialog(this, message, [] { Navigator::popRoot(QStringLiteral("dialog")); });
    });
    connect(m_state, &ReportPageState::exportFailed, this, [this](const QString &message) {
        showAlertDialog(this, message, [] { Navigator::popRoot(QStringLiteral("dialog")); });
    });
    redraw();
}

void ReportPage::redraw()
{
    const bool loading = m_state->showLoader();
    if (m_loader->isVisible() != loading) {
        m_loader->setGeometry(rect());
        m_loader->setVisible(loading);
        if (loading) {
            m_loader->raise();
            m_loader->setFocus();
        }
    }
}

void ReportPage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // What the first frame does not need comes after it: the History charts
    // (they have nothing to draw before the answers) and the page's loads
    // (starting eight requests cost that frame more than leaving a frame
    // later costs them). The page's own margins are painted with every
    // first frame.
    if (!m_loadsStarted) {
        m_loadsStarted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_history->buildCharts();
                m_state->start();
            },
            Qt::QueuedConnection);
    }
}

void ReportPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_loader->setGeometry(rect());
}

void ReportPage::openDialog(const responseJournal::ResponseJournal &journal, QDate day)
{
    auto *content = new JournalDayPopup(journal, day);
    auto *dialog = new OverlayDialog(content, JournalDayPopup::size());
    dialog->setObjectName(QStringLiteral("dayPopup"));
    // A tap anywhere closes it; the hand shows over the dimmed area.
    dialog->setCloseOnTapOutside(true);
    dialog->setCloseOnPanelTap(true);
    dialog->setCloseOnEscape(true);
    dialog->setCursor(Qt::PointingHandCursor);
    connect(content, &JournalDayPopup::closeRequested, dialog, [dialog] { dialog->dismiss(); });
    if (m_popup)
        m_popup->dismiss();
    m_popup = dialog;
    // Over this page only: the side menu stays as it is.
    dialog->showOverArea(this);
}
