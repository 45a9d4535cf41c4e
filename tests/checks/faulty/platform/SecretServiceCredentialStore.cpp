#include "platform/SecretServiceCredentialStore.h"
