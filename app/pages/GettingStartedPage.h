#pragma once

// The help page of the "Getting Started" menu entry: a box for the
// introductory video with a round play/pause button over its lower left
// corner, then the frequently asked questions, each with its answer cut after
// three lines. The whole page scrolls.
//
// The video box is as wide as the window divided by 1.9 and as high as the
// window times 9/16, and follows the window's size.

#include <QList>
#include <QPointer>
#include <QWidget>

class GettingStartedPageState;
class MaxLinesLabel;
class PlayPauseButton;
class QLabel;
class QScrollArea;

class GettingStartedPage : public QWidget
{
    Q_OBJECT
public:
    explicit GettingStartedPage(QWidget *parent = nullptr);

    GettingStartedPageState *state() const { return m_state; }

    // The video box's size for a window of the given size.
    static QSize videoSizeFor(const QSize &windowSize);

    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *videoArea() const { return m_video; }
    PlayPauseButton *playButton() const { return m_playButton; }
    QLabel *heading() const { return m_heading; }
    QList<QWidget *> entries() const { return m_entries; }
    QList<QLabel *> questionLabels() const { return m_questionLabels; }
    QList<MaxLinesLabel *> answerLabels() const { return m_answerLabels; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeEntry(const QString &question, const QString &answer);
    void watchWindow();
    void updateVideoSize();
    void placePlayButton();
    void redraw();

    GettingStartedPageState *m_state;
    QScrollArea *m_scroll;
    QWidget *m_video;
    PlayPauseButton *m_playButton;
    QLabel *m_heading;
    QList<QWidget *> m_entries;
    QList<QLabel *> m_questionLabels;
    QList<MaxLinesLabel *> m_answerLabels;
    QPointer<QWidget> m_watchedWindow;
};
