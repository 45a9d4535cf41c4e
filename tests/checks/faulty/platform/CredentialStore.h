#pragma once
#include <memory>
class CredentialStore;
// An interface that declares a factory: an implementation defines it.
std::shared_ptr<CredentialStore> makePlatformCredentialStore();
