#include "widgets/ListParts.h"

#include "widgets/WidgetStyle.h"

#include <QFrame>
#include <QTabBar>

QFrame *listDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E1E4F0;"));
    return line;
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
