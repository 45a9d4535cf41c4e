#include "widgets/AccessibleWidgets.h"

#include "widgets/ChartWidget.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/IconButton.h"
#include "widgets/LazyListView.h"
#include "widgets/PaintedText.h"
#include "widgets/TapArea.h"
#include "widgets/TickBox.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTextDocumentFragment>

namespace {

const char *const kRoleProperty = "accessibleRole";
const char *const kToggledProperty = "accessibleToggled";
const char *const kExpanderProperty = "accessibleExpander";

QString plainText(const QLabel *label)
{
    const QString text = label->text();
    if (label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

// A control of its own inside another (its texts are its own).
bool isControl(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton *>(widget);
}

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
    RoleInterface(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleWidget::text(type);
        if (type == QAccessible::Name && text.isEmpty() && role() == QAccessible::Dialog) {
            QStringList texts;
            collectTexts(widget(), texts);
            text = texts.value(0);
        }
        return text;
    }
};

// A widget that a click or a key presses.
class ButtonInterface : public QAccessibleWidget
{
public:
    explicit ButtonInterface(QWidget *widget, QAccessible::Role role = QAccessible::PushButton)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleWidget::text(type);
        if (type == QAccessible::Name && text.isEmpty())
            text = AccessibleWidgets::shownTexts(widget());
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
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

    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleWidget::text(type);
        if (type == QAccessible::Name && text.isEmpty())
            text = box()->text();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->isTicked();
        state.readOnly = box()->isInert();
        return state;
    }

    QStringList actionNames() const override
    {
        if (box()->isInert())
            return QAccessibleWidget::actionNames();
        return QStringList(toggleAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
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
        const int index = dropdown()->selectedIndex();
        if (index < 0)
            return {};
        const QString text = dropdown()->items().at(index).text();
        return text.isEmpty() ? AccessibleWidgets::shownTexts(dropdown()->buttonContent()) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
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
        if (action == pressAction() || action == showMenuAction())
            dropdown()->toggleDropdown();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    CustomDropdown *dropdown() const { return static_cast<CustomDropdown *>(widget()); }
};

class ChartInterface : public LeafInterface
{
public:
    explicit ChartInterface(QWidget *chart)
        : LeafInterface(chart, QAccessible::Chart)
    {
    }
    QStringList actionNames() const override { return {}; }
};

// ---- grids ----

QHash<const QWidget *, AccessibleWidgets::Grid> &grids()
{
    static QHash<const QWidget *, AccessibleWidgets::Grid> map;
    return map;
}

class GridInterface;

class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface
{
public:
    GridCell(GridInterface *table, int row, int column)
        : m_table(table)
        , m_row(row)
        , m_column(column)
    {
    }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString &action) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    GridInterface *m_table;
    int m_row;
    int m_column;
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
        static const AccessibleWidgets::Grid none{[] { return 0; }, [] { return 0; }, {}, {}, {}, {}, {}};
        const auto found = grids().constFind(widget());
        return found == grids().constEnd() ? none : *found;
    }
    QWidget *gridWidget() const { return widget(); }

    void clearCells()
    {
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

    // The cells are the children (the widget's own parts, such as scroll
    // bars, are not read).
    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        return cellAt(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (auto *cell = dynamic_cast<const GridCell *>(child))
            return cell->rowIndex() * columnCount() + cell->columnIndex();
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
        for (int row = 0; row < rowCount(); ++row)
            for (int column = 0; column < columnCount(); ++column)
                if (grid().rect(row, column).contains(point))
                    return cellAt(row, column);
        return nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        const int key = row * columnCount() + column;
        if (const auto found = m_cells.constFind(key); found != m_cells.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *cell = new GridCell(const_cast<GridInterface *>(this), row, column);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        return grid().columnHeader ? grid().columnHeader(column) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid().columns(); }
    int rowCount() const override { return grid().rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { clearCells(); }

private:
    mutable QHash<int, QAccessible::Id> m_cells;
};

bool GridCell::isValid() const
{
    return m_row < m_table->rowCount() && m_column < m_table->columnCount();
}

QAccessibleInterface *GridCell::parent() const
{
    return m_table;
}

QAccessibleInterface *GridCell::table() const
{
    return m_table;
}

QString GridCell::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name && isValid())
        return m_table->grid().text(m_row, m_column);
    return {};
}

QRect GridCell::rect() const
{
    if (!isValid())
        return {};
    const QRect local = m_table->grid().rect(m_row, m_column);
    return QRect(m_table->gridWidget()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State GridCell::state() const
{
    QAccessible::State state;
    const AccessibleWidgets::Grid &grid = m_table->grid();
    state.focusable = bool(grid.press);
    state.focused = grid.focused && isValid() && grid.focused(m_row, m_column);
    state.selectable = bool(grid.press);
    const QRect cell = rect();
    const QWidget *widget = m_table->gridWidget();
    state.invisible = !widget->isVisible() || cell.isEmpty(); // a hidden row
    state.offscreen = !QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).intersects(cell);
    return state;
}

QStringList GridCell::actionNames() const
{
    return m_table->grid().press ? QStringList(pressAction()) : QStringList();
}

void GridCell::doAction(const QString &action)
{
    if (action == pressAction() && m_table->grid().press && isValid())
        m_table->grid().press(m_row, m_column);
}

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (grids().contains(widget))
        return new GridInterface(widget);
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid())
        return new RoleInterface(widget, QAccessible::Role(role.toInt()));
    if (auto *box = qobject_cast<TickBox *>(widget))
        return new TickBoxInterface(box);
    if (auto *dropdown = qobject_cast<CustomDropdown *>(widget))
        return new DropdownInterface(dropdown);
    if (qobject_cast<ChartWidget *>(widget))
        return new ChartInterface(widget);
    if (qobject_cast<IconButton *>(widget) || qobject_cast<TapArea *>(widget))
        return new ButtonInterface(widget);
    if (qobject_cast<LazyListView *>(widget))
        return new RoleInterface(widget, QAccessible::List);
    if (qobject_cast<QScrollArea *>(widget) && (widget->focusPolicy() & Qt::TabFocus))
        return new RoleInterface(widget, QAccessible::Pane);
    return nullptr;
}

// Qt keeps the first interface made for a widget. One made before the
// widget got its role (a screen reader asked while it was being built) is
// dropped, so that the next question gets the right one.
template <typename Ours>
void dropOtherInterface(QWidget *widget, Ours ours)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (face && !ours(face))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

} // namespace

namespace AccessibleWidgets {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void setRole(QWidget *widget, QAccessible::Role role, const QString &name)
{
    install();
    widget->setProperty(kRoleProperty, int(role));
    dropOtherInterface(widget, [role](QAccessibleInterface *face) { return face->role() == role; });
    if (!name.isEmpty())
        widget->setAccessibleName(name);
}

QString shownTexts(const QWidget *widget)
{
    if (!widget)
        return {};
    QStringList texts;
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
    if (was.isValid() && was.toBool() != on)
        checkedChanged(widget);
}

void checkedChanged(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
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
    if (widget->property(kRoleProperty).toInt() != QAccessible::AlertMessage)
        setRole(widget, QAccessible::AlertMessage);
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void attachGrid(QWidget *widget, Grid grid)
{
    install();
    grids().insert(widget, std::move(grid));
    QObject::connect(widget, &QObject::destroyed, [widget] { grids().remove(widget); });
    dropOtherInterface(widget, [](QAccessibleInterface *face) { return dynamic_cast<GridInterface *>(face); });
}

void gridChanged(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(widget, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

void gridCurrentChanged(QWidget *widget, int row, int column)
{
    if (!QAccessible::isActive() || !widget->hasFocus())
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(widget);
    if (!table || !table->tableInterface() || column >= table->tableInterface()->columnCount())
        return;
    QAccessibleEvent event(widget, QAccessible::Focus);
    event.setChild(row * table->tableInterface()->columnCount() + column);
    QAccessible::updateAccessibility(&event);
}

} // namespace AccessibleWidgets
