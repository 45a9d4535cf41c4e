#pragma once

// The emoji panel under a comment field: a row of category tabs over a grid
// of emoji. What it offers and the recently used emoji come from the
// platform's EmojiPickerPlugin; choosing an emoji puts it first among the
// recents and reports it (the owner writes it into its field). The tabs are
// one stop of Tab (the chosen category; the arrows choose another), the
// grid the next.

#include "platform/api/EmojiPickerPlugin.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class EmojiGrid;
class QButtonGroup;
class QToolButton;

struct EmojiPickerConfig
{
    int height = 180;
    int columns = 18;
    int emojiSize = 32;
    bool startOnRecents = true;
    int recentsLimit = 28;
    QString noRecents = QStringLiteral("No Recents");
    bool showBackspace = false;
    bool enableSkinTones = false;
};

class EmojiPicker : public QWidget
{
    Q_OBJECT
public:
    // Without a plugin, the registry's.
    explicit EmojiPicker(EmojiPickerConfig config = {}, std::shared_ptr<EmojiPickerPlugin> plugin = nullptr,
                         QWidget *parent = nullptr);

    const EmojiPickerConfig &config() const { return m_config; }
    EmojiGrid *grid() const { return m_grid; }
    // 0 is the recents; the categories follow in the plugin's order.
    int currentTab() const { return m_current; }
    void showTab(int tab);
    int tabCount() const { return int(m_categories.size()) + 1; }
    QString tabName(int tab) const;
    QToolButton *tabButton(int tab) const;

    // Chooses an emoji as a click on it would.
    void choose(const QString &emoji);
    // A panel made after its window: puts its stops of Tab (the categories,
    // then the grid) right after `before`.
    void placeInTabOrderAfter(QWidget *before);

signals:
    void emojiSelected(const QString &emoji);

private:
    void showContent();
    // The chosen category is the one stop of Tab among them.
    void markTabStop();

    EmojiPickerConfig m_config;
    std::shared_ptr<EmojiPickerPlugin> m_plugin;
    QList<EmojiPickerPlugin::Category> m_categories;
    QList<QToolButton *> m_tabs;
    QButtonGroup *m_group;
    EmojiGrid *m_grid;
    int m_current = 0;
};
