/*
 * Builds the emoji panel: a row of checkable tabs over one EmojiGrid. Tab 0 is the recents and tab
 * n the plugin's category n - 1; each button's id in the button group is its index in m_tabs, so a
 * click goes straight to showTab. showTab loads the grid from the plugin's recents or from the
 * categories read at construction, and a clicked emoji goes through choose, which records it as a
 * recent before emitting it.
 */
#include "widgets/EmojiPicker.h"
#include "widgets/AccessibleWidgets.h"

#include "widgets/EmojiGrid.h"
#include "widgets/WidgetStyle.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tab of a category: an emoji that stands for it.
QString tabEmoji(const EmojiPickerPlugin::Category &category)
{
    static const QList<std::pair<QString, QString>> marks{
        {QStringLiteral("Smileys & Emotion"), QStringLiteral("\U0001F600")},
        {QStringLiteral("People & Body"), QStringLiteral("\U0001F44B")},
        {QStringLiteral("Animals & Nature"), QStringLiteral("\U0001F43B")},
        {QStringLiteral("Food & Drink"), QStringLiteral("\U0001F354")},
        {QStringLiteral("Travel & Places"), QStringLiteral("\U0001F697")},
        {QStringLiteral("Activities"), QStringLiteral("\u26BD")},
        {QStringLiteral("Objects"), QStringLiteral("\U0001F4A1")},
        {QStringLiteral("Symbols"), QStringLiteral("\U0001F523")},
        {QStringLiteral("Flags"), QStringLiteral("\U0001F3C1")},
    };
    // Categories named in the table get a fixed mark; any other uses its first emoji, or an empty
    // string when it has none.
    for (const auto &[name, mark] : marks) {
        if (name == category.name)
            return mark;
    }
    return category.emojis.value(0);
}

} // namespace

EmojiPicker::EmojiPicker(EmojiPickerConfig config, std::shared_ptr<EmojiPickerPlugin> plugin, QWidget *parent)
    : QWidget(parent)
    , m_config(std::move(config))
    , m_plugin(plugin ? std::move(plugin) : PluginRegistry::instance().get<EmojiPickerPlugin>())
    , m_group(new QButtonGroup(this))
    , m_grid(new EmojiGrid)
{
    setObjectName(QStringLiteral("emojiPicker"));
    setFixedHeight(m_config.height);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#emojiPicker { background: #F2F3F5; border-radius: 8px; }"));
    // The categories are read once here; later changes in the plugin do not add or remove tabs.
    if (m_plugin)
        m_categories = m_plugin->categories();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    QFont tabFont(EmojiGrid::emojiFamily());
    tabFont.setPixelSize(18);
    auto addTab = [&](const QString &mark, const QString &name) {
        auto *button = new QToolButton;
        // A page tab of the grid's categories (its mark is an emoji).
        AccessibleWidgets::setRole(button, QAccessible::PageTab, name);
        button->setText(mark);
        button->setToolTip(name);
        button->setFont(tabFont);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(30);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(QStringLiteral(
            "QToolButton { border: none; border-bottom: 2px solid transparent; background: transparent; }"
            "QToolButton:checked { border-bottom: 2px solid #444C85; }"
            "QToolButton:hover { background: rgba(0,0,0,0.05); }"));
        // The id is the tab's index, so idClicked passes showTab exactly the tab to show.
        m_group->addButton(button, int(m_tabs.size()));
        m_tabs.append(button);
        tabs->addWidget(button);
    };
    addTab(QStringLiteral("\U0001F552"), QStringLiteral("Recent"));
    for (const auto &category : std::as_const(m_categories))
        addTab(tabEmoji(category), category.name);
    column->addLayout(tabs);

    m_grid->setColumns(m_config.columns);
    m_grid->setEmojiSize(m_config.emojiSize);
    m_grid->setEmptyText(m_config.noRecents);
    m_grid->viewport()->setAutoFillBackground(false);
    column->addWidget(m_grid, 1);
    connect(m_group, &QButtonGroup::idClicked, this, &EmojiPicker::showTab);
    connect(m_grid, &EmojiGrid::emojiClicked, this, &EmojiPicker::choose);

    // Starts on the recents when asked to, or when there is no category to start on; otherwise on
    // the first category.
    showTab(m_config.startOnRecents || m_categories.isEmpty() ? 0 : 1);
}

QString EmojiPicker::tabName(int tab) const
{
    if (tab == 0)
        return QStringLiteral("Recent");
    // An index past the categories gives a default Category, so an empty name.
    return m_categories.value(tab - 1).name;
}

QToolButton *EmojiPicker::tabButton(int tab) const
{
    return m_tabs.value(tab);
}

void EmojiPicker::showTab(int tab)
{
    // Ignores tabs that do not exist, including ids from outside the group.
    if (tab < 0 || tab >= tabCount())
        return;
    m_current = tab;
    // Checking one button unchecks the others, since a button group is exclusive by default.
    m_tabs[tab]->setChecked(true);
    markTabStop();
    // Each showing reloads the grid, so the recents tab sees emoji chosen since it was last shown.
    showContent();
}

void EmojiPicker::markTabStop()
{
    // The categories are one stop of Tab, the chosen one (the arrows go
    // from category to category, as in Qt's groups of buttons).
    for (QToolButton *button : std::as_const(m_tabs))
        button->setFocusPolicy(button == m_tabs.value(m_current) ? Qt::TabFocus : Qt::NoFocus);
}

void EmojiPicker::placeInTabOrderAfter(QWidget *before)
{
    // Qt orders only widgets that take the focus: every category for now.
    for (QToolButton *button : std::as_const(m_tabs))
        button->setFocusPolicy(Qt::TabFocus);
    // Chains the tabs one after another from `before`, then the grid after the last tab, before
    // narrowing the tabs back to one stop.
    QWidget *previous = before;
    for (QToolButton *button : std::as_const(m_tabs)) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    QWidget::setTabOrder(previous, m_grid);
    markTabStop();
}

void EmojiPicker::showContent()
{
    if (m_current == 0)
        m_grid->setEmojis(m_plugin ? m_plugin->recents() : QStringList());
    else
        m_grid->setEmojis(m_categories.value(m_current - 1).emojis);
}

void EmojiPicker::choose(const QString &emoji)
{
    // Empty strings are neither recorded nor reported.
    if (emoji.isEmpty())
        return;
    if (m_plugin)
        m_plugin->addRecent(emoji, m_config.recentsLimit);
    emit emojiSelected(emoji);
}
