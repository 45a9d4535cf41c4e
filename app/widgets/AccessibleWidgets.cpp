/*
 * Supplies Qt accessibility interfaces for the app's own widgets through a factory that is
 * installed once with QAccessible::installFactory. Callers mark widgets with dynamic properties
 * (role, toggled, expander, value text, current) or register a Grid in a static hash. The factory
 * picks an interface from these marks when Qt first asks for one, and the interfaces read the
 * marks again on every query. Because Qt keeps the first interface it gets for a widget, each
 * marking call drops an earlier interface of the wrong kind. Grid and tab bar interfaces create,
 * register and cache interfaces for their cells and tabs, and delete them when the parent goes or
 * the layout changes. Notifications send state, value, alert and focus events only while an
 * assistive tool is active.
 */
#include "widgets/AccessibleWidgets.h"

#include "widgets/ChartWidget.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/IconButton.h"
#include "widgets/LazyListView.h"
#include "widgets/PaintedText.h"
#include "widgets/PlainLabel.h"
#include "widgets/TapArea.h"
#include "widgets/TickBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QTextDocumentFragment>

#include <algorithm>

namespace {

// These dynamic property names are shared between the setters at the end of the file and the
// interfaces that read them; each property is set on the marked widget itself.
const char *const kRoleProperty = "accessibleRole";
const char *const kToggledProperty = "accessibleToggled";
const char *const kExpanderProperty = "accessibleExpander";
const char *const kValueTextProperty = "accessibleValueText";
const char *const kCurrentProperty = "accessibleCurrent";

// Text that is plain, or auto text that does not look like markup, is used as it is. Anything else
// is parsed as HTML so that tags are not spoken: "<b>72</b> bpm" gives "72 bpm". Isolate
// characters are removed in both cases.
QString plainText(const QLabel *label)
{
    const QString text = label->text();
    if (label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text)))
        return AccessibleWidgets::spokenText(text);
    return AccessibleWidgets::spokenText(QTextDocumentFragment::fromHtml(text).toPlainText());
}

// A widget's description: Qt falls back on its tool tip, which may be
// markup; it is read as the text it shows, and not at all when it only
// repeats the name.
QString plainDescription(const QWidget *widget, const QString &description)
{
    // A description the widget was given explicitly, or one that does not look like markup, is
    // returned unchanged; only a markup fallback is parsed.
    if (!widget->accessibleDescription().isEmpty() || !Qt::mightBeRichText(description))
        return description;
    const QString plain = QTextDocumentFragment::fromHtml(description).toPlainText().simplified();
    // The comparison ignores whitespace differences. A tool tip "<b>Save</b>" on a widget named
    // "Save" therefore gives an empty description instead of repeating the name.
    return plain == widget->accessibleName().simplified() ? QString() : plain;
}

// The text of `type` that Qt gives; a name it leaves empty is `fallback()`.
// A name is read without the isolates of user texts.
template <typename Fallback>
QString nameOr(QString text, QAccessible::Text type, Fallback fallback)
{
    // Only the Name is changed; every other text passes through untouched, even when it is empty.
    if (type != QAccessible::Name)
        return text;
    // The fallback is called only when Qt's name is empty, so fallbacks that walk children cost
    // nothing for named widgets.
    return AccessibleWidgets::spokenText(text.isEmpty() ? fallback() : text);
}

// The role given with setRole(), read each time it is asked: an interface
// made before the role was given reads it too.
QAccessible::Role givenRole(const QWidget *widget, QAccessible::Role otherwise)
{
    // setRole stores the role as an int. Without the property, the interface's own construction
    // role is used.
    const QVariant role = widget->property(kRoleProperty);
    return role.isValid() ? QAccessible::Role(role.toInt()) : otherwise;
}

// A control of its own inside another (its texts are its own).
bool isControl(const QWidget *widget)
{
    // Any widget that Tab reaches, or any button, counts as a control. collectTexts skips it, so a
    // container's text never includes a nested control's label.
    return (widget->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton *>(widget);
}

// Walks the direct children in child order. It appends one simplified text for each visible,
// non-window, non-control child: the child's accessible name, else its label text, else its
// painted text. A child without any of these is searched in turn. A text is therefore taken from
// the highest widget that has one, and a child that gave a text is never searched further.
void collectTexts(const QWidget *widget, QStringList &texts)
{
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isHidden() || child->isWindow() || isControl(child))
            continue;
        QString text;
        if (!child->accessibleName().isEmpty())
            text = child->accessibleName();
        else if (auto *label = qobject_cast<QLabel *>(child))
            text = plainText(label);
        else if (auto *painted = dynamic_cast<const PaintedText *>(child))
            text = painted->paintedText();
        // simplified() collapses runs of whitespace, so a text of only blanks counts as empty and
        // leads to the recursion.
        text = text.simplified();
        if (!text.isEmpty())
            texts << text;
        else
            collectTexts(child, texts);
    }
}

// Presses a control as the keyboard does.
void pressByKey(QWidget *widget)
{
    // An IconButton is clicked directly. Any other widget receives only a synthetic Space key
    // press through sendEvent, with no release, and reacts only if its own key handling acts on
    // that press.
    if (auto *button = qobject_cast<IconButton *>(widget)) {
        button->click();
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(widget, &press);
}

// A widget read with the role it was given. A dialog without a name of its
// own is named by its first text (its heading).
class RoleInterface : public QAccessibleWidget
{
public:
    // The role passed here is only the starting value: role() reads the property again on every
    // call.
    RoleInterface(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QAccessible::Role role() const override { return givenRole(widget(), QAccessibleWidget::role()); }

    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleWidget::text(type);
        // These name fallbacks apply only when Qt gives no name, and they are tried in order. A
        // dialog takes its first collected text (empty when there is none), a button takes its own
        // text, and an alert message takes every shown text joined by commas.
        if (type == QAccessible::Name && text.isEmpty() && role() == QAccessible::Dialog) {
            QStringList texts;
            collectTexts(widget(), texts);
            text = texts.value(0);
        } else if (type == QAccessible::Name && text.isEmpty() && button()) {
            text = button()->text();
        } else if (type == QAccessible::Name && text.isEmpty() && role() == QAccessible::AlertMessage) {
            text = AccessibleWidgets::shownTexts(widget());
        } else if (type == QAccessible::Description) {
            text = plainDescription(widget(), text);
        }
        // Whichever branch produced the Name, its isolate characters are removed; other text types
        // are returned as computed.
        return type == QAccessible::Name ? AccessibleWidgets::spokenText(text) : text;
    }

    // A button read as a page tab or a list's item is chosen while it is
    // checked; one marked as the current one (setCurrent) is chosen.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QAccessible::Role role = this->role();
        if (button() && (role == QAccessible::PageTab || role == QAccessible::ListItem)) {
            state.selectable = true;
            state.selected = button()->isChecked();
        }
        // The current mark is applied after the button check, so when both are present it
        // overrides the checked state of a tab or item button.
        const QVariant current = widget()->property(kCurrentProperty);
        if (current.isValid()) {
            state.selectable = true;
            state.selected = current.toBool();
        }
        return state;
    }

    QStringList actionNames() const override
    {
        // Only buttons get a press action, listed before Qt's own actions.
        if (button())
            return QStringList(pressAction()) + QAccessibleWidget::actionNames();
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // A press on a disabled button is consumed without a click; actions other than press go to
        // Qt's default handling.
        if (button() && action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton *button() const { return qobject_cast<QAbstractButton *>(widget()); }
};

// A widget that a click or a key presses.
class ButtonInterface : public QAccessibleWidget
{
public:
    // PushButton is only the default; a role set later with setRole wins through role().
    explicit ButtonInterface(QWidget *widget, QAccessible::Role role = QAccessible::PushButton)
        : QAccessibleWidget(widget, role)
    {
    }

    QAccessible::Role role() const override { return givenRole(widget(), QAccessibleWidget::role()); }

    QString text(QAccessible::Text type) const override
    {
        // An unnamed button is named by the texts of its non-control children, joined by commas.
        return nameOr(QAccessibleWidget::text(type), type, [this] { return AccessibleWidgets::shownTexts(widget()); });
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The checkable state appears only once setToggled has been called. For an expander,
        // expanded and collapsed mirror the toggled value, so a toggled section reads as expanded.
        const QVariant toggled = widget()->property(kToggledProperty);
        if (toggled.isValid()) {
            state.checkable = true;
            state.checked = toggled.toBool();
            if (widget()->property(kExpanderProperty).toBool()) {
                state.expandable = true;
                state.expanded = toggled.toBool();
                state.collapsed = !toggled.toBool();
            }
        }
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // A press on a disabled widget is not performed and goes to the default handler instead.
        if (action == pressAction() && widget()->isEnabled())
            pressByKey(widget());
        else
            QAccessibleWidget::doAction(action);
    }
};

// A widget whose parts inside are drawing, not controls: it has no children.
class LeafInterface : public ButtonInterface
{
public:
    using ButtonInterface::ButtonInterface;
    // Reporting no children hides the widget's inner child widgets from the tree; hit tests and
    // index lookups also return nothing.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

class TickBoxInterface : public LeafInterface
{
public:
    explicit TickBoxInterface(TickBox *box)
        : LeafInterface(box, QAccessible::CheckBox)
    {
    }

    // An unnamed tick box is named by its own text property.
    QString text(QAccessible::Text type) const override
    {
        return nameOr(QAccessibleWidget::text(type), type, [this] { return box()->text(); });
    }

    QAccessible::State state() const override
    {
        // Checked and read-only state come straight from TickBox on every query, so no event is
        // needed for them to be current.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->isTicked();
        state.readOnly = box()->isInert();
        return state;
    }

    QStringList actionNames() const override
    {
        // An inert box offers no toggle action, leaving only Qt's defaults.
        if (box()->isInert())
            return QAccessibleWidget::actionNames();
        return QStringList(toggleAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Both toggle and press call tap(); isInert() is not checked here.
        if (action == toggleAction() || action == pressAction())
            box()->tap();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    TickBox *box() const { return static_cast<TickBox *>(widget()); }
};

class DropdownInterface : public LeafInterface
{
public:
    explicit DropdownInterface(CustomDropdown *dropdown)
        : LeafInterface(dropdown, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Value)
            return QAccessibleWidget::text(type);
        // A negative selected index means no choice has been made, and the value is then empty.
        const int index = dropdown()->selectedIndex();
        if (index < 0)
            return {};
        const QString text = AccessibleWidgets::spokenText(dropdown()->items().at(index).text());
        // An item whose text is empty after stripping is read from what the drop-down's button
        // shows.
        return text.isEmpty() ? AccessibleWidgets::shownTexts(dropdown()->buttonContent()) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Expanded and collapsed follow isOpen() on every query.
        state.expanded = dropdown()->isOpen();
        state.collapsed = !dropdown()->isOpen();
        state.hasPopup = true;
        return state;
    }

    QStringList actionNames() const override
    {
        return {pressAction(), showMenuAction(), setFocusAction()};
    }

    void doAction(const QString &action) override
    {
        // Press and show-menu both toggle, so either one closes an open list.
        if (action == pressAction() || action == showMenuAction())
            dropdown()->toggleDropdown();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    CustomDropdown *dropdown() const { return static_cast<CustomDropdown *>(widget()); }
};

// A drop-down named by its accessible name (its label), with the chosen
// entry as its value. (Qt names one by its value on this platform.)
class ComboInterface : public QAccessibleWidget
{
public:
    explicit ComboInterface(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        // The value is the current entry, and the name falls back to that entry only when no label
        // name was set.
        if (type == QAccessible::Value)
            return combo()->currentText();
        return nameOr(QAccessibleWidget::text(type), type, [this] { return combo()->currentText(); });
    }

    // Its list of entries, as Qt has it.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == combo()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // "Open" means the popup view is visible, and the press action uses the same test to
        // decide between showing and hiding it.
        const bool open = combo()->view()->isVisible();
        state.expandable = true;
        state.expanded = open;
        state.collapsed = !open;
        state.hasPopup = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction(), showMenuAction(), setFocusAction()}; }

    void doAction(const QString &action) override
    {
        if (action == pressAction() || action == showMenuAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
};

// A slider whose value is read as what it shows (setValueText), not as a
// number.
class SliderInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SliderInterface(QAbstractSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    // The value interface is exposed only through this cast; everything else goes to the widget's
    // usual lookup.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Value)
            return QAccessibleWidget::text(type);
        const QString shown = slider()->property(kValueTextProperty).toString();
        // When the value text is empty, the plain number is read instead: a value of 5 reads as
        // "5".
        return shown.isEmpty() ? QString::number(slider()->value()) : shown;
    }

    // The value interface always works with the numeric value and range, even while the text value
    // shows a label.
    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    QAbstractSlider *slider() const { return static_cast<QAbstractSlider *>(widget()); }
};

// A chart is read as one leaf with the Chart role.
class ChartInterface : public LeafInterface
{
public:
    explicit ChartInterface(QWidget *chart)
        : LeafInterface(chart, QAccessible::Chart)
    {
    }
    // The press action inherited from ButtonInterface is removed, so a chart offers no actions.
    QStringList actionNames() const override { return {}; }
};

// ---- grids ----

QHash<const QWidget *, AccessibleWidgets::Grid> &grids()
{
    // A function-local static map from widget to Grid. attachGrid fills it and removes each entry
    // when its widget is destroyed; a grid interface looks the entry up on every call.
    static QHash<const QWidget *, AccessibleWidgets::Grid> map;
    return map;
}

class GridInterface;

// A child of a grid: an item (a cell), a column's name (one of the grid's
// header rows), or, in a Qt table view, a place of the view's own header row
// or column, which the view keeps hidden. Rows and columns are the grid's
// own (header rows included); -1 stands for the view's header.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface
{
public:
    // Cells have no QObject; they are created and registered only by GridInterface::place, which
    // deletes them again. The table therefore outlives every cell.
    GridCell(GridInterface *table, int row, int column)
        : m_table(table)
        , m_row(row)
        , m_column(column)
    {
    }

    // The name the cell had when it was made (it stands for that item).
    void noteName() { m_madeName = text(QAccessible::Name); }
    const QString &madeName() const { return m_madeName; }

    bool isValid() const override;
    // A cell is virtual, with no object of its own.
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // Only items expose the cell and action interfaces; header places expose none.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && isItem())
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface && isItem())
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    // Counts only the item rows: with 1 header row, grid row 3 is table row 2.
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString &action) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    int gridRow() const { return m_row; }
    int gridColumn() const { return m_column; }

private:
    // A place of the view's hidden header.
    bool isViewHeader() const { return m_row < 0 || m_column < 0; }
    bool isColumnName() const;
    bool isItem() const { return !isViewHeader() && !isColumnName(); }

    GridInterface *m_table;
    int m_row;
    int m_column;
    QString m_madeName;
};

class GridInterface : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Table)
    {
    }

    ~GridInterface() override { clearCells(); }

    // The widget's grid (one without items once the widget has gone).
    const AccessibleWidgets::Grid &grid() const
    {
        // An empty fallback with zero rows and columns and no callbacks, returned once the
        // widget's entry has been removed.
        static const AccessibleWidgets::Grid none{[] { return 0; }, [] { return 0; }, {}, {}, {}, {}, {}};
        // The grid is looked up on every call, so a grid replaced by a later attachGrid is seen at
        // once.
        const auto found = grids().constFind(widget());
        return found == grids().constEnd() ? none : *found;
    }
    QWidget *gridWidget() const { return widget(); }

    void clearCells()
    {
        // Each cell is deleted through Qt by its id, so Qt's registry never keeps a dangling cell.
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int gridRows() const { return grid().rows(); }
    // Clamped to the grid's rows: 3 header rows in a 2-row grid count as 2, and a negative count
    // counts as 0.
    int headerRows() const { return std::clamp(grid().headerRows, 0, gridRows()); }

    // The child number of the grid's row and column (header rows counted).
    int childIndex(int row, int column) const
    {
        const int columns = columnCount();
        // An item view adds its own header row and column at index 0. With 7 columns, grid row 0
        // column 0 is child (0+1)*8+0+1 = 9 there, and child 0 otherwise.
        return grid().itemView ? (row + 1) * (columns + 1) + column + 1 : row * columns + column;
    }

    // The children: the grid's places, header rows first, numbered as
    // childIndex() does (the widget's own parts, such as scroll bars, are
    // not read).
    int childCount() const override
    {
        const int columns = columnCount();
        if (columns == 0)
            return 0;
        // With an item view, 3 rows and 7 columns give 4*8 = 32 children, counting the hidden
        // header places; without one, they give 21.
        return grid().itemView ? (gridRows() + 1) * (columns + 1) : gridRows() * columns;
    }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        // This inverts childIndex. With 7 columns, index 9 gives row 9/8-1 = 0 and column 9%8-1 =
        // 0, and index 0 gives the corner place (-1, -1).
        if (grid().itemView)
            return place(index / (columns + 1) - 1, index % (columns + 1) - 1);
        return place(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        auto *cell = dynamic_cast<const GridCell *>(child);
        if (!cell || cell->parent() != this)
            return -1;
        return childIndex(cell->gridRow(), cell->gridColumn());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Scans only real grid places, in widget coordinates, and returns the first one whose
        // rectangle holds the point.
        const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
        for (int row = 0; row < gridRows(); ++row)
            for (int column = 0; column < columnCount(); ++column)
                if (grid().rect(row, column).contains(point))
                    return place(row, column);
        return nullptr;
    }

    // The child at the grid's `row` and `column` (-1: the view's header).
    QAccessibleInterface *place(int row, int column) const
    {
        const int columns = columnCount();
        // Header places (-1) are allowed only for an item view; every place beyond the grid's size
        // gives null.
        if (row < -1 || column < -1 || row >= gridRows() || column >= columns)
            return nullptr;
        if (!grid().itemView && (row < 0 || column < 0))
            return nullptr;
        // The key always uses the item-view numbering, so row -1 column -1 is key 0, whether or
        // not the grid is an item view.
        const int key = (row + 1) * (columns + 1) + column + 1;
        if (m_cells.isEmpty())
            m_keyedColumns = columns;
        if (const auto found = m_cells.constFind(key); found != m_cells.constEnd()) {
            // A place that now holds another item (a calendar's cell in
            // another month) is another cell: a screen reader that keeps
            // names by cell would say the old one.
            auto *kept = static_cast<GridCell *>(QAccessible::accessibleInterface(*found));
            // A cached cell is reused only while its name is still the one it had when it was
            // made.
            if (kept && kept->text(QAccessible::Name) == kept->madeName())
                return kept;
            QAccessible::deleteAccessibleInterface(*found);
            m_cells.remove(key);
        }
        // place() is const, but each cell keeps a non-const table pointer for its parent() and
        // table().
        auto *cell = new GridCell(const_cast<GridInterface *>(this), row, column);
        // Qt registers the cell and gives it an id, and the cache keeps that id rather than a
        // pointer.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        // The name is noted after registration, so a later place() call can tell whether the place
        // now holds another item.
        cell->noteName();
        return cell;
    }

    // QAccessibleTableInterface: the items, below the header rows.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Table rows exclude the header rows, so table row 0 maps to grid row headerRows().
        if (row < 0 || column < 0 || row >= rowCount())
            return nullptr;
        return place(row + headerRows(), column);
    }
    // No selection is reported through the table interface, and every selection request fails.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        // A columnHeader callback wins; otherwise the first header row's text is used, and an
        // empty string when there is no header row.
        if (grid().columnHeader)
            return grid().columnHeader(column);
        return headerRows() > 0 && column >= 0 && column < columnCount() ? grid().text(0, column) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid().columns(); }
    int rowCount() const override { return gridRows() - headerRows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override
    {
        // Cells read their texts when asked: those still inside the grid
        // stay (a screen reader may be reading the one it was just told of
        // while the widget redraws), the others go.
        const int columns = columnCount();
        // Keys depend on the column count, so a change of width makes every cached key stale, and
        // all cells are dropped.
        if (columns != m_keyedColumns) {
            clearCells();
            return;
        }
        const int rows = gridRows();
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            // The row is recovered from the key. With 7 columns, key 25 is row 25/8-1 = 2 and is
            // dropped once the grid has 2 rows or fewer. Header places (row -1) are always kept.
            if (it.key() / (columns + 1) - 1 >= rows) {
                QAccessible::deleteAccessibleInterface(*it);
                it = m_cells.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    // The caches are mutable because Qt's lookups (child, place) are const.
    mutable QHash<int, QAccessible::Id> m_cells;
    mutable int m_keyedColumns = 0; // the column count the cells' keys were made with
};

bool GridCell::isValid() const
{
    // Only the upper bounds are tested, so the view's header places (-1) count as valid. A cell
    // whose row fell off a shrunken grid turns invalid and reads as empty with no rectangle.
    return m_row < m_table->gridRows() && m_column < m_table->columnCount();
}

bool GridCell::isColumnName() const
{
    // Grid rows 0 to headerRows()-1 hold column names.
    return m_row >= 0 && m_row < m_table->headerRows();
}

QAccessibleInterface *GridCell::parent() const
{
    return m_table;
}

QAccessibleInterface *GridCell::table() const
{
    return m_table;
}

int GridCell::rowIndex() const
{
    return m_row - m_table->headerRows();
}

QList<QAccessibleInterface *> GridCell::columnHeaderCells() const
{
    // Only items have header cells: the place in the first header row of the same column, taken
    // from the cache or made by place().
    if (m_table->headerRows() == 0 || !isItem())
        return {};
    return {m_table->place(0, m_column)};
}

QAccessible::Role GridCell::role() const
{
    // Column -1, including the corner (-1, -1), is a row header. A header row of the grid, or row
    // -1 of the view, is a column header.
    if (m_column < 0)
        return QAccessible::RowHeader;
    return isItem() ? QAccessible::Cell : QAccessible::ColumnHeader;
}

QString GridCell::text(QAccessible::Text type) const
{
    // Only the Name is given, and only for valid places that are not the view's header.
    if (type == QAccessible::Name && isValid() && !isViewHeader())
        return AccessibleWidgets::spokenText(m_table->grid().text(m_row, m_column));
    return {};
}

QRect GridCell::rect() const
{
    if (!isValid() || isViewHeader())
        return {};
    // The grid's rectangle is in widget coordinates and is moved to screen coordinates.
    const QRect local = m_table->grid().rect(m_row, m_column);
    return QRect(m_table->gridWidget()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State GridCell::state() const
{
    QAccessible::State state;
    const AccessibleWidgets::Grid &grid = m_table->grid();
    const QRect cell = rect();
    const QWidget *widget = m_table->gridWidget();
    // The view's header is always invisible, and an empty rectangle marks a hidden row.
    state.invisible = isViewHeader() || !widget->isVisible() || cell.isEmpty(); // a hidden row
    // A cell outside the widget's screen area, for example one scrolled out of view, is offscreen.
    state.offscreen = !QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).intersects(cell);
    // Header places stop here, so they are never focusable or selectable.
    if (!isItem())
        return state;
    // Without a press callback, items are neither focusable nor selectable; the focused callback
    // is optional.
    state.focusable = bool(grid.press);
    state.focused = grid.focused && isValid() && grid.focused(m_row, m_column);
    state.selectable = bool(grid.press);
    return state;
}

QStringList GridCell::actionNames() const
{
    // The press action is offered only to items of a grid with a press callback.
    return m_table->grid().press && isItem() ? QStringList(pressAction()) : QStringList();
}

void GridCell::doAction(const QString &action)
{
    // A press is passed on only for a valid item, so a stale cell that fell off the grid does
    // nothing.
    if (action == pressAction() && m_table->grid().press && isValid() && isItem())
        m_table->grid().press(m_row, m_column);
}

// A label of text from outside, read as its text without the isolates it
// is drawn with.
class PlainLabelInterface : public QAccessibleWidget
{
public:
    explicit PlainLabelInterface(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        // Without a set name, the label's text is used with its isolate characters removed.
        return nameOr(QAccessibleWidget::text(type), type,
                      [this] { return static_cast<QLabel *>(widget())->text(); });
    }
};

// ---- tab bars ----

class TabBarInterface;

// One tab of a tab bar: chosen while it is the current one, and focused
// only while the bar itself has the keyboard.
class TabInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // A tab stands for a position in the bar, not for a particular tab, so after tabs move it
    // reads whatever tab is now at its index.
    TabInterface(QTabBar *bar, int index)
        : m_bar(bar)
        , m_index(index)
    {
    }

    // A destroyed bar (QPointer null) or an index past the current count makes the tab invalid.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_bar); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override
    {
        if (!isValid())
            return {};
        if (type == QAccessible::Name) {
            // The accessible tab name wins; otherwise the tab text is used with its '&' mnemonic
            // markers removed, so "&Week" reads as "Week".
            QString name = m_bar->accessibleTabName(m_index);
            if (name.isEmpty())
                name = m_bar->tabText(m_index).remove(QLatin1Char('&'));
            return AccessibleWidgets::spokenText(name);
        }
        if (type == QAccessible::Description)
            return m_bar->tabToolTip(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        // A hidden tab has an empty rectangle, which state() reads as invisible.
        if (!isValid() || !m_bar->isTabVisible(m_index))
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        return QRect(m_bar->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect shown = rect();
        state.invisible = shown.isEmpty() || !m_bar->isVisible();
        state.offscreen = !QRect(m_bar->mapToGlobal(QPoint(0, 0)), m_bar->size()).intersects(shown);
        // A tab is disabled when either the tab or the whole bar is.
        state.disabled = !m_bar->isTabEnabled(m_index) || !m_bar->isEnabled();
        state.selectable = true;
        state.selected = m_index == m_bar->currentIndex();
        state.focusable = m_bar->focusPolicy() != Qt::NoFocus;
        // Only the current tab can be focused, and only while the bar holds the keyboard focus.
        state.focused = state.selected && m_bar->hasFocus();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        // A press on a disabled or vanished tab does nothing.
        if (action == pressAction() && isValid() && m_bar->isTabEnabled(m_index))
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// A tab bar: its tabs are its children, numbered as the bar numbers them in
// its own events.
class TabBarInterface : public QAccessibleWidget
{
public:
    explicit TabBarInterface(QTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }

    // Named, as Qt names one, by its current tab unless it has a name.
    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleWidget::text(type);
        // Without a name of its own, the bar is named by its current tab's text, with mnemonic
        // markers and isolates removed.
        if (type == QAccessible::Name && text.isEmpty() && bar()->currentIndex() >= 0)
            text = AccessibleWidgets::spokenText(bar()->tabText(bar()->currentIndex()).remove(QLatin1Char('&')));
        return text;
    }
    ~TabBarInterface() override
    {
        // Deletes every tab interface this bar cached, through Qt by id.
        for (QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Read live from the bar, so added or removed tabs show at once.
    int childCount() const override { return bar()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // Cached by index. An index beyond a shrunken bar stays cached, but the bounds test above
        // refuses it.
        if (const auto found = m_tabs.constFind(index); found != m_tabs.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *tab = new TabInterface(bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A linear search over the cache; a tab never handed out by child() gives -1.
        for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // tabAt() gives -1 outside every tab, which is read as no child.
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }
    mutable QHash<int, QAccessible::Id> m_tabs;
};

// Marks a widget that some interface was asked for (Qt keeps it).
const char *const kAskedProperty = "accessibleInterfaceAsked";
// Counts the interfaces the factory has made, so that interfacesMade() can show whether Qt asks
// even without a screen reader.
int s_made = 0;

QAccessibleInterface *makeInterface(QWidget *widget);

QAccessibleInterface *factory(const QString &, QObject *object)
{
    // Non-widgets get null, and Qt then falls back to its own interfaces.
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // The mark is set even when no interface of ours is made, since Qt then keeps its own.
    // dropOtherInterface and gridChanged rely on the mark to know that an interface may exist.
    if (!widget->property(kAskedProperty).toBool())
        widget->setProperty(kAskedProperty, true);
    QAccessibleInterface *face = makeInterface(widget);
    if (face)
        ++s_made;
    return face;
}

QAccessibleInterface *makeInterface(QWidget *widget)
{
    // The first match wins. A registered grid beats everything, and a given role beats the widget
    // classes below it, so an IconButton given a role gets a RoleInterface.
    if (grids().contains(widget))
        return new GridInterface(widget);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return new ComboInterface(combo);
    if (auto *bar = qobject_cast<QTabBar *>(widget))
        return new TabBarInterface(bar);
    // A slider gets its own interface only after setValueText has been called on it.
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget); slider && slider->property(kValueTextProperty).isValid())
        return new SliderInterface(slider);
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid())
        return new RoleInterface(widget, QAccessible::Role(role.toInt()));
    if (auto *box = qobject_cast<TickBox *>(widget))
        return new TickBoxInterface(box);
    if (auto *label = qobject_cast<PlainLabel *>(widget))
        return new PlainLabelInterface(label);
    if (auto *dropdown = qobject_cast<CustomDropdown *>(widget))
        return new DropdownInterface(dropdown);
    if (qobject_cast<ChartWidget *>(widget))
        return new ChartInterface(widget);
    if (qobject_cast<IconButton *>(widget) || qobject_cast<TapArea *>(widget))
        return new ButtonInterface(widget);
    if (qobject_cast<LazyListView *>(widget))
        return new RoleInterface(widget, QAccessible::List);
    // A scroll area counts as a pane only when Tab can reach it.
    if (qobject_cast<QScrollArea *>(widget) && (widget->focusPolicy() & Qt::TabFocus))
        return new RoleInterface(widget, QAccessible::Pane);
    // Null leaves the widget to Qt's own interface.
    return nullptr;
}

// Qt keeps the first interface made for a widget. One made before the
// widget got its role (a screen reader asked while it was being built) is
// dropped, so that the next question gets the right one. (Ours also read
// the role when asked.) Where none was asked for, none is made here; Qt
// 6.4 asks itself on setAccessibleName() and QLabel::setText(), with or
// without a screen reader.
template <typename Ours>
void dropOtherInterface(QWidget *widget, Ours ours)
{
    // A widget never asked about holds no interface, and querying it here would make one.
    if (!widget->property(kAskedProperty).toBool())
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget); // the one Qt keeps
    // The interface is kept when it is the right kind, as judged by `ours`.
    if (face && !ours(face)) {
        // Deleting by id makes Qt forget the interface, so the next query calls the factory again,
        // and the factory sets the mark anew.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
        widget->setProperty(kAskedProperty, false);
    }
}

} // namespace

namespace AccessibleWidgets {

void install()
{
    // A function-local static, so the factory is installed once however many setters call
    // install().
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void setRole(QWidget *widget, QAccessible::Role role, const QString &name)
{
    // Installing first ensures that the interface made after the drop comes from this factory.
    install();
    // The property is set before the drop, so the replacement interface already reads the new
    // role.
    widget->setProperty(kRoleProperty, int(role));
    dropOtherInterface(widget, [role](QAccessibleInterface *face) { return face->role() == role; });
    // An empty name leaves any existing name in place.
    if (!name.isEmpty())
        widget->setAccessibleName(name);
}

int interfacesMade()
{
    return s_made;
}

QString shownTexts(const QWidget *widget)
{
    if (!widget)
        return {};
    QStringList texts;
    // A label gives its own text; any other widget gives its collected child texts joined by ", ",
    // so "Heart rate" and "72 bpm" become "Heart rate, 72 bpm".
    if (auto *label = qobject_cast<const QLabel *>(widget))
        texts << plainText(label).simplified();
    else
        collectTexts(widget, texts);
    return texts.join(QStringLiteral(", "));
}

void setToggled(QWidget *widget, bool on, bool expander)
{
    const QVariant was = widget->property(kToggledProperty);
    widget->setProperty(kToggledProperty, on);
    widget->setProperty(kExpanderProperty, expander);
    // The first call only records the state; an event is sent only when an earlier value existed
    // and it changed.
    if (was.isValid() && was.toBool() != on)
        checkedChanged(widget);
}

void setCurrent(QWidget *widget, bool current)
{
    const QVariant was = widget->property(kCurrentProperty);
    widget->setProperty(kCurrentProperty, current);
    // As with setToggled, the first call and unchanged values are silent, and no event is built
    // without an active assistive tool.
    if (!was.isValid() || was.toBool() == current || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void setValueText(QAbstractSlider *slider, const QString &text, bool announce)
{
    install();
    const QVariant was = slider->property(kValueTextProperty);
    slider->setProperty(kValueTextProperty, text);
    // Only a SliderInterface is kept, since Qt's own slider interface would read the number.
    dropOtherInterface(slider, [](QAccessibleInterface *face) { return dynamic_cast<SliderInterface *>(face); });
    // A change is announced only when asked to, after a first value, and when the text differs.
    if (announce && was.isValid() && was.toString() != text)
        valueChanged(slider, text);
}

void checkedChanged(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    // For an expander, the event also flags a change of the expanded state.
    changed.expanded = widget->property(kExpanderProperty).toBool();
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void valueChanged(QWidget *widget, const QString &value)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

void alert(QWidget *widget)
{
    // setRole runs only when the role differs, which avoids re-dropping the interface on every
    // alert.
    if (widget->property(kRoleProperty).toInt() != QAccessible::AlertMessage)
        setRole(widget, QAccessible::AlertMessage);
    // An alert for a hidden widget, or one sent with no tool listening, is not sent.
    if (!QAccessible::isActive() || !widget->isVisible())
        return;
    // This drop is repeated here because setRole was skipped when the role was already set.
    dropOtherInterface(widget, [](QAccessibleInterface *face) { return face->role() == QAccessible::AlertMessage; });
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void attachGrid(QWidget *widget, Grid grid)
{
    install();
    // A later call for the same widget replaces its grid.
    grids().insert(widget, std::move(grid));
    // The widget pointer serves only as the key to remove, and its entry is erased when the widget
    // is destroyed.
    QObject::connect(widget, &QObject::destroyed, [widget] { grids().remove(widget); });
    dropOtherInterface(widget, [](QAccessibleInterface *face) { return dynamic_cast<GridInterface *>(face); });
}

void gridChanged(QWidget *widget)
{
    // A whole-model reset, so that cached cells are checked again against the new size.
    QAccessibleTableModelChangeEvent event(widget, QAccessibleTableModelChangeEvent::ModelReset);
    if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(&event);
        return;
    }
    // Qt makes interfaces without an assistive tool too (interfacesMade()):
    // the cells such a one keeps are placed anew all the same.
    if (!widget->property(kAskedProperty).toBool())
        return;
    // Without an active tool, modelChange is called directly on the kept interface.
    if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget); face && face->tableInterface())
        face->tableInterface()->modelChange(&event);
}

void gridCurrentChanged(QWidget *widget, int row, int column)
{
    // The focus moves to a cell only while the grid holds the keyboard focus.
    if (!QAccessible::isActive() || !widget->hasFocus())
        return;
    auto *table = dynamic_cast<GridInterface *>(QAccessible::queryAccessibleInterface(widget));
    // Row and column are grid places, header rows included; out-of-range places are ignored.
    if (!table || row < 0 || row >= table->gridRows() || column < 0 || column >= table->columnCount())
        return;
    QAccessibleEvent event(widget, QAccessible::Focus);
    // The child number follows childIndex: with an item view and 7 columns, row 0 column 0 is
    // child 9.
    event.setChild(table->childIndex(row, column));
    QAccessible::updateAccessibility(&event);
}

QString moreFor(const QString &what)
{
    const QString about = spokenText(what).simplified();
    // An empty or blank subject gives just "More"; "Heart rate" gives "More for Heart rate".
    return about.isEmpty() ? QStringLiteral("More") : QStringLiteral("More for ") + about;
}

QString spokenText(const QString &text)
{
    QString spoken = text;
    // Removes U+2066 to U+2069, the Unicode directional isolate characters, which some text is
    // drawn with.
    spoken.removeIf([](QChar character) { return character.unicode() >= 0x2066 && character.unicode() <= 0x2069; });
    return spoken;
}

} // namespace AccessibleWidgets
