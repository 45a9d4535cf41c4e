#pragma once

// A seeded user of the fake back end, signed in as a sign-in would leave it:
// the user id and the token in local storage (whatever stores are in use).

#include "FakeBackend.h"

#include <string>

// A copy of the seeded user taken under the back end's lock; fails the test
// run when no such user is seeded.
FakeUser seededUser(FakeBackend &backend, const std::string &username);

// Stores the seeded user's id and token and gives the user.
FakeUser useSeededSession(FakeBackend &backend, const std::string &username);
