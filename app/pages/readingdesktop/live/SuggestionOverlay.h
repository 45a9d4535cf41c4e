#pragma once

// The floating panel of place suggestions, above the whole window (a child of
// the top-level window, raised over the page and the drawer). It lists one row
// per suggestion, each showing its description; a tap on a row chooses that
// place (LiveWeather::choosePlace). When suggestions are listed but none
// matched, it says so. Where to show it and whether it is shown is the weather
// drawer's business. The descriptions are the places service's text: a row
// shows its description as plain text (no markup, no mnemonic), elided to
// the row, and its tooltip the whole of it, escaped.
//
// Though it floats over the window, it belongs to the drawer for the
// keyboard: Tab, Backtab and the keys its rows leave go to the key target
// (setKeyTarget: the drawer, whose page closes on Escape and keeps Tab in
// the drawer), and before a row that has the keyboard goes (the suggestions
// change, or the panel is hidden: focusHome()) the keyboard goes to the
// focus home (the search field).

#include <QPointer>
#include <QStringList>
#include <QWidget>

class LiveWeather;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class SuggestionOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;
    static constexpr int maxVisibleRows = 6;

    SuggestionOverlay(LiveWeather &weather, QWidget *window);

    // Rebuilds the rows when the suggestions changed.
    void refresh();
    // Whether the panel has anything to show (rows, or the no-match line).
    bool hasContent() const;
    // The height that shows every row (up to maxVisibleRows).
    int preferredHeight() const;

    int rowCount() const { return int(m_rows.size()); }
    QPushButton *row(int index) const { return m_rows.value(index); }
    QString rowText(int index) const;
    // The label that shows a row's description.
    QLabel *rowLabel(int index) const;

    void setKeyTarget(QWidget *target) { m_keyTarget = target; }
    void setFocusHome(QWidget *home) { m_focusHome = home; }
    // Takes the keyboard from a row before the row goes: to the focus home.
    void focusHome();

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideRows();

    LiveWeather &m_weather;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_rowsLayout;
    QLabel *m_noMatch;
    QList<QPushButton *> m_rows;
    QStringList m_shownKey;
    QPointer<QWidget> m_keyTarget;
    QPointer<QWidget> m_focusHome;
    bool m_built = false;
};
