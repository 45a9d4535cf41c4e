// A foundation source that reaches above itself.
#include "global/Clock.h"
#include "model/Meta.h"
#include "platform/CredentialStore.h"
#include "platform/SecretServiceCredentialStore.h"
#include "repository/LoginRepository.h"
#include "platform/api/Clipboard.h"
