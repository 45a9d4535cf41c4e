#pragma once

// What the getting-started page shows and remembers: the introductory video's
// play state and the fixed questions and answers. No widget, no request.

#include <QCoroTask>
#include <QObject>
#include <QStringList>

enum class PlayIcon { Play, Pause };

class GettingStartedPageState : public QObject
{
    Q_OBJECT
public:
    // Starts paused and starts callVideo() (which completes at once).
    explicit GettingStartedPageState(QObject *parent = nullptr);

    const QStringList &questions() const { return m_questions; }
    // answers()[i] belongs to questions()[i].
    const QStringList &answers() const { return m_answers; }
    // 0: paused (the play icon shows), 1: playing (the pause icon shows).
    int isPlaying() const { return m_isPlaying; }
    PlayIcon playIcon() const { return m_playIcon; }

    // The play button: paused becomes playing and back. Nothing is played.
    void toggle();

    // Prepares the video area. There is no video source yet, so it loads
    // nothing and completes at once.
    QCoro::Task<> callVideo();
    bool isVideoReady() const { return m_videoReady; }

    static const QStringList &defaultQuestions();
    static const QStringList &defaultAnswers();

signals:
    void changed();

private:
    QStringList m_questions;
    QStringList m_answers;
    int m_isPlaying = 0;
    PlayIcon m_playIcon = PlayIcon::Play;
    bool m_videoReady = false;
};
