#pragma once

// The program's style over the platform's (Fusion):
// - the focus mark of the controls shows for the keyboard only: a control
//   reached with Tab (or Backtab, or a shortcut) shows its focus frame; a
//   click anywhere in the window hides every frame until the keyboard moves
//   the focus again. Without it a tab bar that once had the keyboard keeps a
//   dotted frame on every tab clicked afterwards. Controls that draw their
//   own focus mark ask showsFocusMark(); where Qt asks the style for a
//   focus frame (tabs, tick boxes, items) it is the program's mark, and
//   Qt's fields, buttons and sliders get it from FocusRing;
// - Return and Enter press the button that has the keyboard, as Space
//   does, unless the button takes the key itself or sits in a QDialog,
//   whose keys are Qt's;
// - when the view that holds the keyboard goes away, the keyboard goes
//   where FocusReturn says;
// - a field without an accessible name is named by its hint (screen
//   readers say what it is for);
// - hidden text (passwords) is masked with the small bullet, so that the
//   longest password the fields take fits in them.
//
// install() makes it the application's style and watches the mouse and the
// keyboard; the program and every test's application do it once.

#include <QColor>
#include <QProxyStyle>

class QAbstractButton;
class QKeyEvent;

class AppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    AppStyle();

    static void install();
    // `widget` has the focus and the keyboard put it there.
    static bool showsFocusMark(const QWidget *widget);
    // The program's own focus mark: a ring in the primary colour (or in
    // `colour`, on a control filled with the primary colour) along the
    // inside of `rect`.
    static void paintFocusMark(QPainter &painter, const QRectF &rect, qreal radius, const QColor &colour = {});
    // Presses `button` for Enter and Return as Space does (true: the key was
    // taken). For keyPressEvent of the program's buttons.
    static bool pressOnEnter(QAbstractButton *button, QKeyEvent *event);
    // A first press of Return or Enter (keypad), with no other modifier.
    static bool isPlainReturn(const QKeyEvent *event);

    using QProxyStyle::polish;
    void polish(QWidget *widget) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
