#pragma once

// What screen readers are told about the program's own controls. Qt knows
// its own widgets (buttons, fields, check boxes); a control built on a plain
// QWidget would be read as an unnamed filler. install() gives these their
// role through Qt's accessibility factories:
//
// - IconButton and TapArea: a push button that can be pressed; its name is
//   the accessible name set on it, else the texts of the labels inside (a
//   card, a menu row, a link are named by what they show);
// - TickBox: a check box, named by its text, with its ticked state (the
//   drawn box inside is not a control of its own);
// - CustomDropdown and QComboBox: a combo box named by its accessible name
//   (its label), else by its hint, with the chosen entry as its value;
// - a slider given a value text (setValueText): its value is that text;
// - ChartWidget: a chart with its accessible name (what it shows and the
//   period) and description (the figures read from it), without the parts
//   of the drawing inside;
// - a lazily built list (LazyListView): a list; a scrolling area that takes
//   the keyboard: a pane; both named by their accessible name;
// - a grid (attachGrid): a table whose cells are named items;
// - any other widget given a role with setRole() (a dialog without a name
//   is named by its heading).
//
// The constructors of these controls call install(); it does its work once.

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractSlider;
class QWidget;

namespace AccessibleWidgets {

void install();

// `widget` is read with `role` and `name` (an empty name keeps the one it
// has). Call before the widget is first shown. The role is read when a
// screen reader asks.
void setRole(QWidget *widget, QAccessible::Role role, const QString &name = {});

// How many interfaces of the program's own have been made so far. Qt makes
// them when something asks, which is not only an assistive tool: Qt 6.4
// itself makes a widget's interface on setAccessibleName() and on
// QLabel::setText(), screen reader or not.
int interfacesMade();

// The texts of the labels shown inside `widget`, in layout order, joined
// with ", ".
QString shownTexts(const QWidget *widget);

// `widget` (a button that marks something, or an expander that opens and
// closes what is under it) is read as a toggle button that is on or off (an
// expander also as expanded or collapsed); each call after the first tells
// assistive tools of the change.
void setToggled(QWidget *widget, bool on, bool expander = false);

// `widget` (read through setRole()) is marked as the current one of its
// kind, such as the side menu's entry of the page shown, or no longer.
void setCurrent(QWidget *widget, bool current);

// `slider`'s value is read as `text`, what it shows beside it (its number
// while the text is empty). Call first before the slider is named. A new
// text is told as a change of value when `announce` is set (not when Qt
// tells of the slider's new position itself).
void setValueText(QAbstractSlider *slider, const QString &text, bool announce = true);

// Tells assistive tools that a control's checked state or value changed.
void checkedChanged(QWidget *widget);
void valueChanged(QWidget *widget, const QString &value);

// Makes `widget` an alert. Call before it is shown: what a screen reader
// acts on is an object with the alert role becoming shown (Qt 6.4's AT-SPI
// bridge drops QAccessible::Alert events, which are sent here for the other
// platforms' bridges). Something already shown is told as an alert when it
// shows again.
void alert(QWidget *widget);

// A grid of items drawn by one widget, read as a table: one cell per item,
// named by its text. Positions are in the widget's coordinates; a cell that
// can be pressed does what a click on it does.
struct Grid
{
    std::function<int()> rows;
    std::function<int()> columns;
    std::function<QString(int row, int column)> text;
    std::function<QRect(int row, int column)> rect;
    std::function<QString(int column)> columnHeader;  // optional
    std::function<bool(int row, int column)> focused; // optional
    std::function<void(int row, int column)> press;   // optional
    // The first rows that name the columns (a calendar's day names): read as
    // column headers, not as cells, and left out of the table's rows.
    int headerRows = 0;
    // The widget is one of Qt's table views, which tells of its current cell
    // by child number (row + 1) * (columns + 1) + column + 1 (its own
    // header row and column counted, hidden or not): the children are
    // numbered so. `rows` are then the model's rows.
    bool itemView = false;
};
void attachGrid(QWidget *widget, Grid grid);
// The grid's items changed: assistive tools read them again.
void gridChanged(QWidget *widget);
// The keyboard's current item of a grid with the focus moved to the cell at
// `row`, `column`: assistive tools read that cell.
void gridCurrentChanged(QWidget *widget, int row, int column);

// The name of a "⋯" button that opens the menu of `what` (a post's title, a
// saved item's): "More for <what>", so that the many on a page are told
// apart ("More" while `what` is empty).
QString moreFor(const QString &what);

// A name without the isolates that the program puts around a user's text
// for drawing (U+2066 to U+2069): a screen reader has no use for them.
QString spokenText(const QString &text);

} // namespace AccessibleWidgets
