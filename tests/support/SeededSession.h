#pragma once

// The fake back end's seeded users for tests that act as one of them: a copy
// of the user, and the user's session put into LocalStorageService as sign-in
// leaves it (token, user id, user type).

#include "FakeBackend.h"

#include <string>

FakeUser seededUser(FakeBackend &backend, const std::string &username);
void storeSession(const FakeUser &user);
