// A small Secret Service (org.freedesktop.secrets) on the session bus, for
// the credential store's tests: it has no keyring at first, so the first
// item stored makes libsecret create the default collection, which opens a
// prompt; the prompt completes by itself after the delay given (as a person
// choosing a password would). Items are kept in memory, in plain text
// sessions. With "--silent" it takes the name and never answers.
//
//   ulvo-fake-secret-service --prompt-delay MS | --silent
//
// Prints "ready" once it owns the name; "prompt shown" and "prompt completed"
// as they happen.

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Fixed object paths: the service, the default alias, the one collection, the only prompt and the
// only session.
const char *const kServicePath = "/org/freedesktop/secrets";
const char *const kDefaultAlias = "/org/freedesktop/secrets/aliases/default";
const char *const kCollectionPath = "/org/freedesktop/secrets/collection/login";
const char *const kPromptPath = "/org/freedesktop/secrets/prompt/p1";
const char *const kSessionPath = "/org/freedesktop/secrets/session/s1";

// Introspection data for registerAt. GDBus checks incoming calls and properties against these
// interfaces and argument types before onCall or onProperty see them.
const char *const kInterfaces = R"xml(<node>
  <interface name="org.freedesktop.Secret.Service">
    <method name="OpenSession"><arg type="s" direction="in"/><arg type="v" direction="in"/>
      <arg type="v" direction="out"/><arg type="o" direction="out"/></method>
    <method name="CreateCollection"><arg type="a{sv}" direction="in"/><arg type="s" direction="in"/>
      <arg type="o" direction="out"/><arg type="o" direction="out"/></method>
    <method name="SearchItems"><arg type="a{ss}" direction="in"/>
      <arg type="ao" direction="out"/><arg type="ao" direction="out"/></method>
    <method name="Unlock"><arg type="ao" direction="in"/><arg type="ao" direction="out"/><arg type="o" direction="out"/></method>
    <method name="GetSecrets"><arg type="ao" direction="in"/><arg type="o" direction="in"/>
      <arg type="a{o(oayays)}" direction="out"/></method>
    <method name="ReadAlias"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
    <property name="Collections" type="ao" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Collection">
    <method name="CreateItem"><arg type="a{sv}" direction="in"/><arg type="(oayays)" direction="in"/>
      <arg type="b" direction="in"/><arg type="o" direction="out"/><arg type="o" direction="out"/></method>
    <method name="SearchItems"><arg type="a{ss}" direction="in"/><arg type="ao" direction="out"/></method>
    <property name="Items" type="ao" access="read"/>
    <property name="Label" type="s" access="read"/>
    <property name="Locked" type="b" access="read"/>
    <property name="Created" type="t" access="read"/>
    <property name="Modified" type="t" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Item">
    <method name="Delete"><arg type="o" direction="out"/></method>
    <method name="GetSecret"><arg type="o" direction="in"/><arg type="(oayays)" direction="out"/></method>
    <property name="Locked" type="b" access="read"/>
    <property name="Attributes" type="a{ss}" access="read"/>
    <property name="Label" type="s" access="read"/>
    <property name="Created" type="t" access="read"/>
    <property name="Modified" type="t" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Prompt">
    <method name="Prompt"><arg type="s" direction="in"/></method>
    <method name="Dismiss"/>
    <signal name="Completed"><arg type="b"/><arg type="v"/></signal>
  </interface>
</node>)xml";

// One stored secret: its object path under the collection, the attributes that searches match on,
// and the secret's bytes as given.
struct Item
{
    std::string path;
    std::map<std::string, std::string> attributes;
    std::string label;
    std::string value;
};

// State shared by the callbacks and the prompt timer. g_collectionExists stays false until the
// prompt completes, and Collection calls fail until then.
GDBusNodeInfo *g_interfaces = nullptr;
GDBusConnection *g_bus = nullptr;
guint g_promptDelayMs = 0;
bool g_collectionExists = false;
std::vector<Item> g_items;
// Numbers the next new item's path. It only grows, so a deleted item's number is never handed out
// again.
int g_nextItem = 1;
std::string g_prompter; // the caller that asked for the prompt

// Writes a status line and flushes at once, so a test reading the pipe sees each line when it
// happens rather than at exit.
void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Builds a floating ao from the paths. Callers pass it to g_variant_new with @ or return it as a
// property value, either of which takes it. An empty list gives an empty array.
GVariant *pathList(const std::vector<std::string> &paths)
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("ao"));
    for (const std::string &path : paths)
        g_variant_builder_add(&builder, "o", path.c_str());
    return g_variant_builder_end(&builder);
}

// Copies an a{ss} dictionary into a map. The &s format borrows each string, and map[key] = value
// copies it. A repeated key keeps its last value.
std::map<std::string, std::string> stringMap(GVariant *dictionary)
{
    std::map<std::string, std::string> map;
    GVariantIter iter;
    const char *key = nullptr;
    const char *value = nullptr;
    g_variant_iter_init(&iter, dictionary);
    while (g_variant_iter_next(&iter, "{&s&s}", &key, &value))
        map[key] = value;
    return map;
}

// Returns the paths of items that carry every queried attribute with an equal value, so an empty
// query matches every item. For example, {user: a} matches an item with {user: a, server: x} but
// not one with {user: b}.
std::vector<std::string> matching(GVariant *query)
{
    const auto wanted = stringMap(query);
    std::vector<std::string> found;
    for (const Item &item : g_items) {
        bool all = true;
        for (const auto &[key, value] : wanted) {
            const auto it = item.attributes.find(key);
            all = all && it != item.attributes.end() && it->second == value;
        }
        if (all)
            found.push_back(item.path);
    }
    return found;
}

// Linear search by path. The returned pointer stays valid only until g_items next gains or loses
// an element.
Item *findItem(const char *path)
{
    for (Item &item : g_items)
        if (item.path == path)
            return &item;
    return nullptr;
}

// Builds a Secret struct of session, parameters, value and content type. A plain session has empty
// parameters, and the value is the item's bytes unchanged.
GVariant *secretOf(const Item &item)
{
    GVariant *parameters = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1);
    GVariant *value = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, item.value.data(), item.value.size(), 1);
    return g_variant_new("(o@ay@ays)", kSessionPath, parameters, value, "text/plain");
}

// Timer callback for the prompt. It marks the collection as existing before emitting Completed, so
// a client reacting to the signal already finds it through ReadAlias and Collections. Completed
// carries dismissed = FALSE and the collection's path, and goes to the caller that asked for the
// prompt, or to every listener when none is recorded.
gboolean completePrompt(gpointer)
{
    g_collectionExists = true;
    g_dbus_connection_emit_signal(g_bus, g_prompter.empty() ? nullptr : g_prompter.c_str(), kPromptPath,
                                  "org.freedesktop.Secret.Prompt", "Completed",
                                  g_variant_new("(bv)", FALSE, g_variant_new_object_path(kCollectionPath)), nullptr);
    say("prompt completed");
    // Removing the source makes the timer fire once.
    return G_SOURCE_REMOVE;
}

void noSuchObject(GDBusMethodInvocation *invocation)
{
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.Secret.Error.NoSuchObject",
                                               "No such object");
}

// Dispatches every method call on the registered objects by interface, path and name. Each branch
// answers the invocation once and returns, and anything unhandled falls through to the
// UnknownMethod error at the end.
void onCall(GDBusConnection *, const char *sender, const char *path, const char *interface, const char *method,
            GVariant *parameters, GDBusMethodInvocation *invocation, gpointer)
{
    const std::string iface = interface;
    const std::string name = method;
    // The default alias and the collection path share one state, so a call on either behaves the
    // same.
    const bool collectionPath = std::strcmp(path, kCollectionPath) == 0 || std::strcmp(path, kDefaultAlias) == 0;
    if (iface == "org.freedesktop.Secret.Service") {
        if (name == "OpenSession") {
            const char *algorithm = nullptr;
            g_variant_get(parameters, "(&sv)", &algorithm, nullptr);
            // Only the plain algorithm is offered, so secrets travel unencrypted and no key
            // exchange happens.
            if (std::strcmp(algorithm, "plain") != 0)
                return g_dbus_method_invocation_return_dbus_error(
                    invocation, "org.freedesktop.DBus.Error.NotSupported", "Only plain sessions");
            // The plain algorithm's output is an empty string. The session path is fixed because
            // there is only one session.
            return g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(vo)", g_variant_new_string(""), kSessionPath));
        }
        // Returns "/", meaning no collection, until the prompt has completed.
        if (name == "ReadAlias")
            return g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(o)", g_collectionExists ? kCollectionPath : "/"));
        // Returns "/" for the collection and hands back the prompt's path instead; the collection
        // appears only when that prompt completes.
        if (name == "CreateCollection") {
            // A new keyring: its password is asked in a prompt.
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", "/", kPromptPath));
        }
        // Every match is reported as unlocked and none as locked.
        if (name == "SearchItems") {
            GVariant *query = g_variant_get_child_value(parameters, 0);
            GVariant *found = pathList(matching(query));
            g_variant_unref(query);
            return g_dbus_method_invocation_return_value(invocation,
                                                         g_variant_new("(@ao@ao)", found, pathList({})));
        }
        // Everything counts as already unlocked: the given paths come back as unlocked, and "/"
        // says no prompt is needed.
        if (name == "Unlock") {
            GVariant *paths = g_variant_get_child_value(parameters, 0);
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(@aoo)", paths, "/"));
        }
        // Returns secrets only for paths that name a stored item. Unknown paths are left out
        // rather than failing the call, and the session argument is not read.
        if (name == "GetSecrets") {
            GVariantBuilder builder;
            g_variant_builder_init(&builder, G_VARIANT_TYPE("a{o(oayays)}"));
            GVariantIter *iter = nullptr;
            const char *itemPath = nullptr;
            g_variant_get(parameters, "(aoo)", &iter, nullptr);
            while (g_variant_iter_next(iter, "&o", &itemPath))
                if (const Item *item = findItem(itemPath))
                    g_variant_builder_add(&builder, "{o@(oayays)}", itemPath, secretOf(*item));
            g_variant_iter_free(iter);
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(@a{o(oayays)})",
                                                                                   g_variant_builder_end(&builder)));
        }
    }
    // Collection methods answer only at the collection path or its alias, and only once the prompt
    // has made the collection exist.
    if (iface == "org.freedesktop.Secret.Collection" && collectionPath) {
        if (!g_collectionExists)
            return noSuchObject(invocation);
        if (name == "CreateItem") {
            GVariant *properties = nullptr;
            GVariant *secret = nullptr;
            gboolean replace = FALSE;
            // The @ formats take references to the properties and the secret, which are released
            // below once copied.
            g_variant_get(parameters, "(@a{sv}@(oayays)b)", &properties, &secret, &replace);
            Item item;
            GVariant *attributes = g_variant_lookup_value(properties, "org.freedesktop.Secret.Item.Attributes",
                                                          G_VARIANT_TYPE("a{ss}"));
            if (attributes) {
                item.attributes = stringMap(attributes);
                g_variant_unref(attributes);
            }
            // Child 2 of the Secret struct holds the value bytes, which are copied into the item.
            GVariant *value = g_variant_get_child_value(secret, 2);
            gsize size = 0;
            const char *bytes = static_cast<const char *>(g_variant_get_fixed_array(value, &size, 1));
            item.value.assign(bytes, size);
            g_variant_unref(value);
            g_variant_unref(secret);
            g_variant_unref(properties);
            // Looks for an item with exactly the same attributes; if several match, the last one
            // wins.
            Item *existing = nullptr;
            for (Item &other : g_items)
                if (other.attributes == item.attributes)
                    existing = &other;
            // With replace set, the matching item keeps its path and takes the new value.
            // Otherwise a new item is added under the next number, even when one with equal
            // attributes exists. For example, with one item at …/login/1, a second store gives
            // …/login/2.
            if (existing && replace) {
                existing->value = item.value;
                item.path = existing->path;
            } else {
                item.path = std::string(kCollectionPath) + "/" + std::to_string(g_nextItem++);
                g_items.push_back(item);
            }
            // Returns "/" for the prompt: creating an item never needs one.
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", item.path.c_str(), "/"));
        }
        if (name == "SearchItems") {
            GVariant *query = g_variant_get_child_value(parameters, 0);
            GVariant *found = pathList(matching(query));
            g_variant_unref(query);
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ao)", found));
        }
    }
    // Item calls are answered only at a path that names a stored item. A registered item path with
    // nothing stored behind it fails with NoSuchObject.
    if (iface == "org.freedesktop.Secret.Item") {
        Item *item = findItem(path);
        if (!item)
            return noSuchObject(invocation);
        if (name == "Delete") {
            const std::string gone = item->path;
            // Erases by a copy of the path, because the erase invalidates the item pointer.
            std::erase_if(g_items, [&gone](const Item &other) { return other.path == gone; });
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", "/"));
        }
        if (name == "GetSecret")
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(@(oayays))", secretOf(*item)));
    }
    // Prompt records the caller, prints a line and schedules completion after the delay; the call
    // itself returns at once. Dismiss is accepted but schedules nothing.
    if (iface == "org.freedesktop.Secret.Prompt" && std::strcmp(path, kPromptPath) == 0) {
        if (name == "Prompt") {
            g_prompter = sender;
            say("prompt shown");
            // Even with a delay of 0, completePrompt runs from a later main-loop iteration, after
            // this call has been answered.
            g_timeout_add(g_promptDelayMs, completePrompt, nullptr);
            return g_dbus_method_invocation_return_value(invocation, nullptr);
        }
        if (name == "Dismiss")
            return g_dbus_method_invocation_return_value(invocation, nullptr);
    }
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                               "Not in this fake");
}

// Answers property reads by name. For most names the interface does not matter, so Locked, Created
// and Modified read the same on the collection and on every item. Items lists every stored item
// whatever the path asked.
GVariant *onProperty(GDBusConnection *, const char *, const char *path, const char *interface, const char *property,
                     GError **, gpointer)
{
    const std::string iface = interface;
    const std::string name = property;
    if (name == "Collections")
        return pathList(g_collectionExists ? std::vector<std::string>{kCollectionPath} : std::vector<std::string>{});
    if (name == "Items") {
        std::vector<std::string> paths;
        for (const Item &item : g_items)
            paths.push_back(item.path);
        return pathList(paths);
    }
    if (name == "Locked")
        return g_variant_new_boolean(FALSE);
    if (name == "Created" || name == "Modified")
        return g_variant_new_uint64(0);
    // The collection's label is "Login", and every item's label is "item".
    if (name == "Label")
        return g_variant_new_string(iface == "org.freedesktop.Secret.Collection" ? "Login" : "item");
    // Returns the attributes of the item at the path; a path with no stored item reads an empty
    // dictionary.
    if (name == "Attributes") {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
        if (const Item *item = findItem(path))
            for (const auto &[key, value] : item->attributes)
                g_variant_builder_add(&builder, "{ss}", key.c_str(), value.c_str());
        return g_variant_builder_end(&builder);
    }
    // Any other property gets no value.
    return nullptr;
}

// Has a method handler and a get-property handler only; with no set-property handler, no property
// can be written.
const GDBusInterfaceVTable kVTable = {onCall, onProperty, nullptr, {}};

// Exports one interface from kInterfaces at a path. Any failure prints the reason and exits with
// status 1.
void registerAt(const char *path, const char *interface)
{
    GError *error = nullptr;
    if (!g_dbus_connection_register_object(g_bus, path, g_dbus_node_info_lookup_interface(g_interfaces, interface),
                                           &kVTable, nullptr, nullptr, &error)) {
        std::fprintf(stderr, "cannot register %s: %s\n", path, error->message);
        std::exit(1);
    }
}

// Silent: every call that reaches the service is taken and never answered.
GDBusMessage *swallowCalls(GDBusConnection *, GDBusMessage *message, gboolean incoming, gpointer)
{
    // Drops incoming method calls only: releasing the message and returning null stops its
    // delivery. Replies to the program's own calls, such as RequestName's, still pass.
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

} // namespace

int main(int argc, char **argv)
{
    bool silent = false;
    // Only the two exact forms are accepted; anything else prints the usage line and exits with 2.
    if (argc == 2 && std::strcmp(argv[1], "--silent") == 0) {
        silent = true;
    } else if (argc == 3 && std::strcmp(argv[1], "--prompt-delay") == 0) {
        // A delay that is not a number reads as 0.
        g_promptDelayMs = guint(std::strtoul(argv[2], nullptr, 10));
    } else {
        std::fprintf(stderr, "usage: ulvo-fake-secret-service --prompt-delay MS | --silent\n");
        return 2;
    }
    GError *error = nullptr;
    g_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!g_bus) {
        std::fprintf(stderr, "no session bus: %s\n", error->message);
        return 1;
    }
    // In silent mode no objects are registered; the filter alone keeps every call unanswered.
    if (silent) {
        g_dbus_connection_add_filter(g_bus, swallowCalls, nullptr, nullptr);
    } else {
        g_interfaces = g_dbus_node_info_new_for_xml(kInterfaces, nullptr);
        registerAt(kServicePath, "org.freedesktop.Secret.Service");
        registerAt(kDefaultAlias, "org.freedesktop.Secret.Collection");
        registerAt(kCollectionPath, "org.freedesktop.Secret.Collection");
        registerAt(kPromptPath, "org.freedesktop.Secret.Prompt");
        // Exports item objects up front for numbers 1 to 16, the paths that CreateItem numbers
        // from g_nextItem.
        for (int i = 1; i <= 16; ++i)
            registerAt((std::string(kCollectionPath) + "/" + std::to_string(i)).c_str(), "org.freedesktop.Secret.Item");
    }
    // Asks for the name only after the objects are registered, so no call arrives before they
    // exist. Without queuing, a name someone else already owns fails at once.
    GVariant *owned = g_dbus_connection_call_sync(
        g_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.secrets", 4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    guint32 result = 0;
    if (owned) {
        g_variant_get(owned, "(u)", &result);
        g_variant_unref(owned);
    }
    // Anything other than becoming the primary owner, including a failed call that leaves result
    // at 0, ends with status 1.
    if (result != 1 /* DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER */) {
        std::fprintf(stderr, "cannot own org.freedesktop.secrets\n");
        return 1;
    }
    // Prints "ready" only once the name is owned, so a test can start calling as soon as it reads
    // that line.
    say("ready");
    // Runs until the process is killed; the method callbacks and the prompt timer are dispatched
    // from this loop.
    GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
