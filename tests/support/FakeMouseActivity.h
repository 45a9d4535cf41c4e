#pragma once

// A mouse-event source for tests: start() succeeds or fails as told, and
// move() emits one event while listening.

#include "platform/MouseActivity.h"

class FakeMouseActivity : public MouseActivity
{
    Q_OBJECT
public:
    explicit FakeMouseActivity(bool available = true, QObject *parent = nullptr);

    bool start() override;
    void stop() override;
    bool isListening() const override { return m_listening; }
    QString errorString() const override { return m_error; }

    // One mouse event; ignored while not listening, like a stopped source.
    void move();

    int startCount() const { return m_startCount; }
    int stopCount() const { return m_stopCount; }

private:
    bool m_available;
    bool m_listening = false;
    int m_startCount = 0;
    int m_stopCount = 0;
    QString m_error;
};
