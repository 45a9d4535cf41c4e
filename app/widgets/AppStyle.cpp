#include "widgets/AppStyle.h"
#include "widgets/ButtonArrows.h"
#include "widgets/FocusAnnouncer.h"

#include "widgets/AssetImages.h"
#include "widgets/FocusReturn.h"
#include "widgets/FocusRing.h"
#include "widgets/ScrollAreaFocus.h"
#include "widgets/WidgetStyle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QTextEdit>
#include <QWidget>

namespace {

// Ends the keyboard's focus marks of a window when a mouse button goes down
// in it (Qt itself only ever sets the window's mark attribute), and puts the
// keyboard's rule on every scrolling view as it is polished (no stop of Tab
// when its content has controls, a stop with the focus mark when it has
// none: ScrollAreaFocus).
class MouseWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && ScrollAreaFocus::appliesTo(qobject_cast<QWidget *>(watched)))
            ScrollAreaFocus::attach(static_cast<QAbstractScrollArea *>(watched));
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto *widget = qobject_cast<QWidget *>(watched);
            QWidget *window = widget ? widget->window() : nullptr;
            if (window && window->testAttribute(Qt::WA_KeyboardFocusChange)) {
                window->setAttribute(Qt::WA_KeyboardFocusChange, false);
                if (QWidget *focus = window->focusWidget())
                    focus->update();
                FocusRing::refresh();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Return and Enter press the button that has the keyboard, as Space does:
// Qt's buttons take only Space (a push button takes Return only as a
// dialog's default). A button that takes Return itself keeps it; one that
// leaves it (the key goes on to its parent) is clicked here. Inside a
// QDialog (a file dialog) the keys are the dialog's: Return presses the
// focused push button or else the default button, as Qt has it.
class ReturnPress : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!AppStyle::isPlainReturn(key))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (!button || qobject_cast<QDialog *>(button->window())) {
            m_offered = nullptr;
            return false;
        }
        if (watched == button) {
            m_offered = key; // first to the button itself
            return false;
        }
        if (key != m_offered || watched != button->parentWidget())
            return false;
        m_offered = nullptr;
        return AppStyle::pressOnEnter(button, key);
    }

private:
    const QKeyEvent *m_offered = nullptr;
};

} // namespace

AppStyle::AppStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{
}

void AppStyle::install()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || qobject_cast<AppStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new AppStyle);
    app->installEventFilter(new MouseWatch(app));
    app->installEventFilter(new ReturnPress(app));
    ButtonArrows::install();
    FocusAnnouncer::install();
    FocusRing::install();
    FocusReturn::install();
}

bool AppStyle::showsFocusMark(const QWidget *widget)
{
    return widget && widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void AppStyle::paintFocusMark(QPainter &painter, const QRectF &rect, qreal radius, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour.isValid() ? colour : WidgetStyle::primary(), 2));
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

bool AppStyle::isPlainReturn(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()
        && !(event->modifiers() & ~Qt::KeypadModifier);
}

bool AppStyle::pressOnEnter(QAbstractButton *button, QKeyEvent *event)
{
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || event->isAutoRepeat())
        return false;
    event->accept();
    if (button->isEnabled())
        button->click();
    return true;
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element == PE_FrameFocusRect) {
        // Only for the keyboard, and as the program's one focus mark (not
        // at all on a control that the focus ring marks), a little round
        // what Qt frames (a tab's text, say).
        if ((option->state & State_KeyboardFocusChange) && !FocusRing::covers(widget))
            paintFocusMark(*painter, QRectF(option->rect).adjusted(-4, -2, 4, 2), 6);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Screen readers name a field by its hint, unless it has a name.
    if (!widget->accessibleName().isEmpty())
        return;
    QString hint;
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        hint = line->placeholderText();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        hint = plain->placeholderText();
    else if (auto *rich = qobject_cast<QTextEdit *>(widget))
        hint = rich->placeholderText();
    if (!hint.isEmpty())
        widget->setAccessibleName(hint);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // The focus ring lies on the box it marks and draws along its inside.
    if ((metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
        && (qobject_cast<const FocusRing *>(widget)
            || (option && qobject_cast<const FocusRing *>(option->styleObject))))
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    if (qobject_cast<const FocusRing *>(widget)) {
        // Above the control and its neighbours, painted whole (it draws
        // only its ring; the mouse goes through it).
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        if (hint == SH_FocusFrame_Mask)
            return 0;
    }
    if (hint == SH_LineEdit_PasswordCharacter)
        return 0x2022; // the bullet
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // Qt reads the clear button's picture (search fields) without naming its
    // format, which loads every image-format plugin to ask which one reads
    // it: a dozen libraries for a PNG. Read as the PNG it is.
    if (icon == SP_LineEditClearButton) {
        QIcon clear;
        for (const QString &path : {QStringLiteral(":/qt-project.org/styles/commonstyle/images/cleartext-16.png"),
                                    QStringLiteral(":/qt-project.org/styles/commonstyle/images/cleartext-32.png")}) {
            if (const QPixmap picture = AssetImages::pixmap(path); !picture.isNull())
                clear.addPixmap(picture);
        }
        if (!clear.isNull())
            return clear;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}
