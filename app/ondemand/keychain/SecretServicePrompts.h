#pragma once

// Whether the Secret Service has opened a prompt of its own (the password of a
// new keyring, an unlock) since a keychain job started. QtKeychain's libsecret
// talks to the service over the process's shared GDBus connection to the
// session bus; a filter on that connection sees the prompt opened (a call of
// org.freedesktop.Secret.Prompt.Prompt). The filter is set once, the first time
// a job starts, without waiting for the bus: a bus that never answers leaves
// it unset, and no prompt is ever seen there.
//
// Free of Qt (GLib's headers and Qt's keywords do not mix).

class SecretServicePrompts
{
public:
    SecretServicePrompts() = delete;

    // Sets the filter (once per process) and forgets the prompts seen so far:
    // call as a job starts (QtKeychain runs one job at a time).
    static void startWatching();
    // Whether a prompt has been opened since startWatching().
    static bool promptOpened();
};
