#pragma once

// The side menu of the home screen: a main column of sections ("Readings",
// "Expert", "Community", "Getting Started") and a secondary panel with the
// pages of the selected section. User type "1" sees every section, any other
// user (or one not read yet) the readings alone. The main column is shown in
// the body and left out in the narrow layout's drawer. With its main column
// the menu is 330 pixels wide.
//
// Redrawn whenever AppModel::selectedIndex or subMenuTitle changes and after
// each change of its state.

#include <QList>
#include <QPointer>
#include <QWidget>

class AppModel;
class QLabel;
class SecondaryMenuButton;
class SelectedPageButton;
class SideMenuState;

class SideMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int menuWidth = 330;
    static constexpr int mainColumnWidth = 100;

    SideMenu(AppModel &model, bool showMainColumn, QWidget *parent = nullptr);
    ~SideMenu() override;

    SideMenuState *state() const { return m_state; }
    bool showsMainColumn() const { return m_showMainColumn; }

    // The main column's entries as drawn: the icon entries, and the text
    // entry "Getting Started" (null while it is not shown).
    QList<SelectedPageButton *> sectionButtons() const;
    QWidget *gettingStartedEntry() const;
    // The secondary panel as drawn.
    QList<SecondaryMenuButton *> entryButtons() const;
    QLabel *panelHeader() const;

    void redraw();

    // The secondary entry drawn as selected in a section: the one whose text
    // is the sub-menu title, or, for a title of another section, the entry
    // of the section's first page (the page a main-column tap shows).
    static QString selectedEntry(int index, const QString &subMenuTitle);

private:
    QWidget *buildMainColumn();
    QWidget *buildPanel();

    AppModel &m_model;
    bool m_showMainColumn;
    SideMenuState *m_state;
    QPointer<QWidget> m_column;
    QPointer<QWidget> m_panel;
    QWidget *m_divider = nullptr;
};
