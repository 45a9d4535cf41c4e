#pragma once

// Shared pieces of the tests: a fake back end running in-process on a free
// loopback port, with the App's settings pointed at it.

#include "FakeAssistant.h"
#include "FakeBackend.h"

#include <QString>

#include <memory>

class LocalBackend
{
public:
    // Starts the fake back end and points ULVO_SERVER_HOST/ULVO_API_PORT at it.
    LocalBackend();
    ~LocalBackend();
    FakeBackend &backend() { return *m_backend; }
    FakeBackend *operator->() { return m_backend.get(); }
    int port() const { return m_backend->port(); }
    // The assistant service, on a port of its own (ULVO_ASSISTANT_PORT).
    FakeAssistant &assistant() { return *m_assistant; }

    // A copy of the seeded account with the user name (fails the test run
    // when there is none).
    FakeUser user(const std::string &username);
    // Stores the account's session (user id and token), as a sign-in does,
    // and gives the account.
    FakeUser signIn(const std::string &username);

private:
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<FakeAssistant> m_assistant;
};

// A loopback port on which nothing listens.
int closedPort();

// Stores a session: the user id (unless null) and "Bearer <token>".
void storeSession(const QString &userId, const std::string &token);
