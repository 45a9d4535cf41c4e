#pragma once

// What the chat, doctor and notes tests run against: the fake back end on a
// free loopback port and LocalStorageService on in-memory stores. Made in a
// test's init(), dropped in its cleanup() (after the pages, whose late
// answers are let go first).

#include "TestSupport.h"

#include <memory>

class BackendFixture
{
public:
    BackendFixture();
    ~BackendFixture();

    FakeBackend &backend() { return m_backend->backend(); }
    int port() const { return m_backend->port(); }
    bool isRunning() const { return m_backend != nullptr; }
    // Takes the server away (requests then fail to connect), and back.
    void stopServer();
    void startServer();

private:
    std::unique_ptr<LocalBackend> m_backend;
};
