#pragma once

// An entry of a popup menu (PopupMenu) that shows exactly one view: no
// padding, no height and no value of its own, so the menu opens without an
// initial choice. Whatever the view holds acts by itself, and closes the menu
// when it wants to:
//
//     auto *note = new QPushButton(QStringLiteral("Note"));
//     connect(note, &QPushButton::clicked, note, [note] { PopupMenu::closeOf(note); });
//     PopupMenu::open(menuButton, {new PopupMenuWidget(note)});

#include <QWidget>

class PopupMenuWidget : public QWidget
{
    Q_OBJECT
public:
    // The entry owns the view.
    explicit PopupMenuWidget(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

private:
    QWidget *m_child;
};
