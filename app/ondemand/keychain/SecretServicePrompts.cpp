#include <gio/gio.h>

#include "ondemand/keychain/SecretServicePrompts.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> promptSeen{false};
bool filterAsked = false; // on the thread that starts the jobs

bool isPromptCall(GDBusMessage *message)
{
    const char *interface = g_dbus_message_get_interface(message);
    const char *member = g_dbus_message_get_member(message);
    return g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL && interface && member
        && std::strcmp(interface, "org.freedesktop.Secret.Prompt") == 0 && std::strcmp(member, "Prompt") == 0;
}

// Runs on GDBus's worker thread for every message in and out; passes each on.
GDBusMessage *watchPrompts(GDBusConnection *, GDBusMessage *message, gboolean incoming, gpointer)
{
    if (!incoming && isPromptCall(message))
        promptSeen = true;
    return message;
}

void onBus(GObject *, GAsyncResult *result, gpointer)
{
    GError *error = nullptr;
    // The shared connection, which libsecret uses too; kept for the process.
    GDBusConnection *bus = g_bus_get_finish(result, &error);
    if (!bus) {
        g_clear_error(&error);
        filterAsked = false; // asked again with the next job
        return;
    }
    g_dbus_connection_add_filter(bus, watchPrompts, nullptr, nullptr);
}

} // namespace

void SecretServicePrompts::startWatching()
{
    promptSeen = false;
    if (filterAsked)
        return;
    filterAsked = true;
    // Asked before the job starts: libsecret's own request for the same
    // shared connection then finds the filter in place.
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, onBus, nullptr);
}

bool SecretServicePrompts::promptOpened()
{
    return promptSeen;
}
