#include "WidgetChecks.h"

#include "widgets/PageStyle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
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

bool drawsKeyboardFocusMark(QWidget *widget)
{
    if (!widget || !widget->hasFocus())
        return false;
    const auto *line = qobject_cast<const QLineEdit *>(widget);
    const auto *text = qobject_cast<const QTextEdit *>(widget);
    const auto *plain = qobject_cast<const QPlainTextEdit *>(widget);
    const auto caret = [](const auto *edit) {
        return edit && (!edit->isReadOnly() || (edit->textInteractionFlags() & Qt::TextSelectableByKeyboard));
    };
    if ((line && !line->isReadOnly()) || caret(text) || caret(plain))
        return true; // the caret
    QWidget *window = widget->window();
    if (!(widget->focusPolicy() & Qt::ClickFocus)) {
        // Only the keyboard gives it the focus: any look of the focus is
        // the keyboard's.
        const QImage focused = widget->grab().toImage();
        widget->clearFocus();
        const QImage unfocused = widget->grab().toImage();
        widget->setFocus(Qt::OtherFocusReason);
        return focused != unfocused;
    }
    const bool marks = window->testAttribute(Qt::WA_KeyboardFocusChange);
    window->setAttribute(Qt::WA_KeyboardFocusChange, true);
    const QImage marked = widget->grab().toImage();
    window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage plainImage = widget->grab().toImage();
    window->setAttribute(Qt::WA_KeyboardFocusChange, marks);
    return marked != plainImage;
}
