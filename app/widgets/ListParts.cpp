#include "widgets/ListParts.h"

#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QPainter>
#include <QTabBar>

namespace {

// The rule between list entries: a one-pixel line across the middle of a
// horizontal line frame, painted in its colour directly. A style sheet of its
// own per divider made every one of them parse and cascade a sheet when it
// was built and polished, which a long feed paid for hundreds of times.
class ListDivider : public QFrame
{
public:
    ListDivider() { setFrameShape(QFrame::HLine); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() / 2, width(), 1), QColor(0xE1, 0xE4, 0xF0));
    }
};

} // namespace

QFrame *listDivider()
{
    return new ListDivider;
}

QTabBar *underlinedTabBar(const QStringList &tabs)
{
    auto *bar = new QTabBar;
    for (const QString &tab : tabs)
        bar->addTab(tab);
    bar->setExpanding(false);
    bar->setDrawBase(false);
    bar->setFont(WidgetStyle::inter(15, QFont::DemiBold));
    bar->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 8px 22px; color: #8A8FB3; border: none; border-bottom: 3px solid transparent; }"
        "QTabBar::tab:selected { color: #444C85; border-bottom: 3px solid #444C85; }"));
    return bar;
}
