#pragma once

// A page that is not built yet: its title over a short note, centred on the
// content area. Stands in for the reading, expert and community pages.

#include <QWidget>

class QLabel;

class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QLabel *heading() const { return m_heading; }

private:
    QString m_title;
    QLabel *m_heading;
};
