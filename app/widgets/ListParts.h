#pragma once

// Pieces the community lists share: the thin rule between entries and the
// tab bar whose chosen tab is underlined.

#include <QStringList>

class QFrame;
class QTabBar;

QFrame *listDivider();
QTabBar *underlinedTabBar(const QStringList &tabs);
