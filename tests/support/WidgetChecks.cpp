#include "WidgetChecks.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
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
