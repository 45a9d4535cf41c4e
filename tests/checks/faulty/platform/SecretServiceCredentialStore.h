/*
 * Declares only the class name and nothing else.
 */
#pragma once
class SecretServiceCredentialStore;
