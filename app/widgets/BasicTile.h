#pragma once

// A node of a tick tree (the medication catalogue of the health profile): an
// integer id, a title, the chosen flag and the child nodes.

#include <QList>
#include <QString>

struct BasicTile
{
    int id = 0;
    QString title;
    bool value = false;
    QList<BasicTile> tiles;
};
