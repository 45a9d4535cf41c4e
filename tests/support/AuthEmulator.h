#pragma once

// The Firebase Authentication emulator that the test run started (the CTest
// fixture AuthEmulator, scripts/auth-emulator.sh): its address, a client of
// the program's own pointed at it, and the SMS codes it has sent, which it
// lists on its own REST endpoint.

#include "platform/linux/LinuxFirebaseAuthPlugin.h"

#include <QString>

#include <memory>

class AuthEmulator
{
public:
    static QString projectId() { return QStringLiteral("demo-ulvo"); }

    // "host:port" from ULVO_AUTH_EMULATOR_STATE/address; empty when the run
    // started none. Also points ULVO_AUTH_EMULATOR at it.
    static QString address();
    static QString host();
    static int port();

    // A client of the default app (project demo-ulvo) pointed at the emulator.
    static std::shared_ptr<LinuxFirebaseAuthPlugin> client();

    // The code the emulator sent for a verification (its session info);
    // empty when none is listed.
    static QString codeFor(const QString &sessionInfo);
    // The code last sent to a phone number, empty when none.
    static QString lastCodeTo(const QString &phoneNumber);
    // How many codes the emulator has sent to a phone number.
    static int codeCount(const QString &phoneNumber);
    // Removes the emulator's accounts and codes.
    static void reset();
};
