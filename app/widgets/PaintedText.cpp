/*
 * Gives widgets that paint their own text an accessible interface through a factory registered
 * with Qt once. The interface reports the widget's painted text as its name, and textChanged tells
 * assistive tools when that text changes.
 */
#include "widgets/PaintedText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

class PaintedTextInterface : public QAccessibleWidget
{
public:
    PaintedTextInterface(QWidget *widget, const PaintedText &text)
        : QAccessibleWidget(widget, text.paintedTextRole())
        , m_text(text)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleWidget::text(type);
        if (type == QAccessible::Name && text.isEmpty())
            text = m_text.paintedText();
        // Without the isolates that a user's text is drawn in.
        if (type == QAccessible::Name)
            text.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
        return text;
    }

private:
    // Refers to the widget itself, seen as its PaintedText base, so it lives exactly as long as
    // the widget.
    const PaintedText &m_text;
};

QAccessibleInterface *paintedTextFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    const auto *text = dynamic_cast<const PaintedText *>(object);
    // An object that is not both a QWidget and a PaintedText gets nullptr, which leaves it to Qt's
    // other factories.
    if (!widget || !text)
        return nullptr;
    return new PaintedTextInterface(widget, *text);
}

} // namespace

void PaintedText::announce()
{
    // A function-local static is initialised only once, so repeated calls install the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(paintedTextFactory);
        return true;
    }();
    (void)installed;
}

void PaintedText::textChanged(QWidget *widget)
{
    // Nothing is sent while no assistive tool is listening.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    const auto *text = dynamic_cast<const PaintedText *>(widget);
    if (text && text->paintedTextRole() == QAccessible::AlertMessage && widget->isVisible()) {
        QAccessibleEvent alert(widget, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}
