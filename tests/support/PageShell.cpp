/*
 * Builds and shows a window whose stacked widget is driven by a navigator made the root, so
 * dialogs and alerts opened through the root appear over this window. The first route is a row
 * holding a fixed-width strip and the page under test. Helpers read and press the topmost dialog
 * and click at window points.
 */
#include "PageShell.h"

#include "widgets/ElevatedButton.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

PageShell::PageShell(QWidget *page, QSize size)
    : m_stack(new QStackedWidget)
    , m_page(page)
{
    auto *layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_navigator = std::make_unique<Navigator>(m_stack);
    Navigator::setRoot(m_navigator.get());
    auto *home = new QWidget;
    home->setObjectName(QStringLiteral("shellHome"));
    auto *row = new QHBoxLayout(home);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *strip = new QWidget(home);
    strip->setObjectName(QStringLiteral("shellStrip"));
    strip->setFixedWidth(stripWidth);
    row->addWidget(strip);
    row->addWidget(page, 1);
    m_navigator->push(home);
    m_window.resize(size);
    m_window.show();
}

PageShell::~PageShell()
{
    // Clears the root so it does not point at the navigator destroyed with this shell.
    Navigator::setRoot(nullptr);
}

QWidget *PageShell::topDialog() const
{
    const QList<QWidget *> all = dialogs();
    return all.isEmpty() ? nullptr : all.last();
}

QString PageShell::topAlertText() const
{
    QWidget *dialog = topDialog();
    auto *label = dialog ? dialog->findChild<QLabel *>(QStringLiteral("alertMessage")) : nullptr;
    return label ? label->text() : QString();
}

void PageShell::closeTopAlert()
{
    QWidget *dialog = topDialog();
    if (!dialog)
        return;
    for (auto *button : dialog->findChildren<ElevatedButton *>()) {
        // The button is found by its label text; a dialog with no OK button is left open.
        if (button->labelText() == QLatin1String("OK")) {
            button->click();
            return;
        }
    }
}

void PageShell::clickAt(QPoint windowPoint)
{
    QWidget *target = m_window.childAt(windowPoint);
    // A point on no child widget clicks the window itself; the point is then mapped into the
    // target's own coordinates.
    if (!target)
        target = &m_window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&m_window, windowPoint));
}
