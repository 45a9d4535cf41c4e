#include "widgets/StyledLabel.h"

#include "widgets/WidgetStyle.h"

#include <QLabel>

QLabel *styledLabel(const QString &text, int pixelSize, int weight, const QColor &color, bool wordWrap)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wordWrap);
    label->setFont(WidgetStyle::inter(pixelSize, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}
